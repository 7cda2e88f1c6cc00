// The certificate authorities that every TLS connection of the program trusts
// besides the system's (FTPS, mail, the URL updates, the address echo): the PEM
// file named by the environment variable TAVEK_TLS_CA_FILE, and the one of the
// "CA File" setting. The system's own are OpenSSL's (SSL_CERT_FILE and
// SSL_CERT_DIR, else its default file and directory), for OpenSSL's TLS and
// for Qt Network's alike.
#pragma once

#include <string>
#include <vector>

namespace platform::tls {

// The "CA File" setting (CP932; a relative name is taken from the current
// directory now, the settings directory); empty for none. Any thread.
void SetCaFileSetting(const std::string& cp932Name);

// The PEM files to trust besides the system's, as native paths: that of
// TAVEK_TLS_CA_FILE, then that of the setting (each when set). Any thread.
std::vector<std::string> ExtraCaFiles();

}  // namespace platform::tls
