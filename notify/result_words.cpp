#include "notify/result_words.h"

#include "notify/transfer_run.h"
#include "platform/text.h"

using platform::text::Sjis;

std::string ResultWord(int flags) {
  switch (flags) {
    case RESULT_FTP_FAILED: return Sjis("FTP異常終了");
    case RESULT_MAIL_FAILED: return Sjis("ﾒｰﾙ異常終了");
    case RESULT_FTP_FAILED | RESULT_MAIL_FAILED: return Sjis("FTP&ﾒｰﾙ異常終了");
    case RESULT_FTP_NOT_FOUND: return Sjis("FTPｱﾄﾞﾚｽ不正");
    case RESULT_SMTP_NOT_FOUND: return Sjis("SMTPｱﾄﾞﾚｽ不正");
    case RESULT_FTP_NOT_FOUND | RESULT_SMTP_NOT_FOUND: return Sjis("ｻｰﾊﾞｱﾄﾞﾚｽ不正");
    case RESULT_CANCELLED: return Sjis("転送ｷｬﾝｾﾙ");
    case RESULT_ADDRESS_NOT_FOUND: return Sjis("IPｱﾄﾞﾚｽ不正");
    // Both sessions failed, one refused and the other's server not found.
    case RESULT_FTP_NOT_FOUND | RESULT_MAIL_FAILED:
    case RESULT_FTP_FAILED | RESULT_SMTP_NOT_FOUND: return Sjis("FTP&ﾒｰﾙ異常終了");
    default: break;
  }
  constexpr int kFailures = RESULT_FTP_FAILED | RESULT_FTP_NOT_FOUND | RESULT_MAIL_FAILED | RESULT_SMTP_NOT_FOUND;
  // The time-out or the user ended the run: that is what it reports, whatever else failed.
  if ((flags & RESULT_CANCELLED) != 0 && (flags & ~(kFailures | RESULT_CANCELLED)) == 0) return Sjis("転送ｷｬﾝｾﾙ");
  return {};
}
