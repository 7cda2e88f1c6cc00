// The settings file, its sections and keys, and their read buffers.
#pragma once

#include <cstddef>

namespace settings {

inline constexpr const char* kSettingsFile = ".\\TAVEK.INI";

inline constexpr const char* kOthersOption = "Others Option";
inline constexpr const char* kPositionEtc = "Position etc";
inline constexpr const char* kFtpOption = "FTP Option";
inline constexpr const char* kMailOption = "Mail Option";
inline constexpr const char* kSoundOption = "Sound Option";
inline constexpr const char* kExtendOption = "Extend Option";
inline constexpr const char* kUrlOption = "URL Option";

// Keys that more than one place reads or writes.
inline constexpr const char* kTransGood = "Trans Good";      // Sound Option: the success sound
inline constexpr const char* kTransFail = "Trans Fail";      // Sound Option: the failure sound
inline constexpr const char* kShutdown = "Shutdown";         // Extend Option: power off after the end notification
inline constexpr const char* kFirstFilename = "First Filename";  // Extend Option: the first file's remote name
inline constexpr const char* kOAuthRefreshToken = "OAuth Refresh Token";  // Mail Option: the sign-in's refresh token

// The addresses the last successful publication carried (written only then,
// apart from the window's save).
inline constexpr const char* kLastPublished = "Last Published";
inline constexpr const char* kLastAddress = "Address";
inline constexpr const char* kLastAddress6 = "Address6";

inline constexpr const char* kDefaultPublicMethods = "upnp;natpmp";  // "Public Address Methods"
inline constexpr int kDefaultChangeIntervalMin = 5;  // "Change Interval"
inline constexpr int kMaxChangeIntervalMin = 24 * 60;  // its longest: a day

inline constexpr std::size_t kTextBuffer = 200;          // the usual text read buffer
inline constexpr std::size_t kFirstFilenameBuffer = 50;  // "First Filename"
inline constexpr std::size_t kPasswordBuffer = 4096;     // room for the whole protected form
inline constexpr std::size_t kScrambledLimit = 199;      // a scrambled value is read up to this

}  // namespace settings
