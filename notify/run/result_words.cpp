#include "notify/run/result_words.h"

#include "notify/run/transfer_run.h"
#include "platform/text.h"
#include "platform/translate.h"

using platform::text::Tr;

std::string ResultWord(int flags) {
  switch (flags) {
    case RESULT_FTP_FAILED: return Tr("FTP異常終了");
    case RESULT_MAIL_FAILED: return Tr("ﾒｰﾙ異常終了");
    case RESULT_FTP_FAILED | RESULT_MAIL_FAILED: return Tr("FTP&ﾒｰﾙ異常終了");
    case RESULT_FTP_NOT_FOUND: return Tr("FTPｱﾄﾞﾚｽ不正");
    case RESULT_SMTP_NOT_FOUND: return Tr("SMTPｱﾄﾞﾚｽ不正");
    case RESULT_FTP_NOT_FOUND | RESULT_SMTP_NOT_FOUND: return Tr("ｻｰﾊﾞｱﾄﾞﾚｽ不正");
    case RESULT_CANCELLED: return Tr("転送ｷｬﾝｾﾙ");
    case RESULT_ADDRESS_NOT_FOUND: return Tr("IPｱﾄﾞﾚｽ不正");
    // Both sessions failed, one refused and the other's server not found.
    case RESULT_FTP_NOT_FOUND | RESULT_MAIL_FAILED:
    case RESULT_FTP_FAILED | RESULT_SMTP_NOT_FOUND: return Tr("FTP&ﾒｰﾙ異常終了");
    default: break;
  }
  constexpr int kFtp = RESULT_FTP_FAILED | RESULT_FTP_NOT_FOUND;
  constexpr int kMail = RESULT_MAIL_FAILED | RESULT_SMTP_NOT_FOUND;
  constexpr int kFailures = kFtp | kMail | RESULT_URL_FAILED;
  // The time-out or the user ended the run: that is what it reports, whatever else failed.
  if ((flags & RESULT_CANCELLED) != 0 && (flags & ~(kFailures | RESULT_CANCELLED)) == 0) return Tr("転送ｷｬﾝｾﾙ");
  // A failed update with the sessions that failed before it, named in the
  // order of the run: FTP&ﾒｰﾙ&URL更新異常終了.
  if ((flags & RESULT_URL_FAILED) != 0 && (flags & ~kFailures) == 0) {
    static constexpr const char* kWords[] = {"URL更新異常終了", "FTP&URL更新異常終了", "ﾒｰﾙ&URL更新異常終了",
                                             "FTP&ﾒｰﾙ&URL更新異常終了"};
    return Tr(kWords[((flags & kFtp) != 0 ? 1 : 0) + ((flags & kMail) != 0 ? 2 : 0)]);
  }
  return {};
}
