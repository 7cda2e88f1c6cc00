// The control ids of the program's dialogs, named by dialog; the templates in
// res/ give the same numbers. A number may stand for other controls in other
// dialogs.
#pragma once

// The main window (dialog 102).
constexpr int IDC_FTP_CHECK = 1000;         // FTPで転送
constexpr int IDC_MAIL_CHECK = 1001;        // メールで通知
constexpr int IDC_RECIPIENT_LIST = 1003;
constexpr int IDC_ADD_RECIPIENT = 1005;
constexpr int IDC_RECIPIENT_EDIT = 1006;
constexpr int IDC_FTP_SERVER = 1007;
constexpr int IDC_FTP_ACCOUNT = 1008;
constexpr int IDC_FTP_PASSWORD = 1009;
constexpr int IDC_START_HTML = 1010;
constexpr int IDC_TIMER_CHECK = 1013;
constexpr int IDC_END_HTML = 1014;
constexpr int IDC_FTP_DIR = 1015;
constexpr int IDC_TASKTRAY_CHECK = 1016;
constexpr int IDC_START_TEXT = 1017;
constexpr int IDC_TRANSFER = 1018;          // 手動転送 / 転送ｷｬﾝｾﾙ
constexpr int IDC_START_HOUR = 1019;
constexpr int IDC_START_MINUTE = 1020;
constexpr int IDC_LOG = 1021;
constexpr int IDC_SMTP_SERVER = 1022;
constexpr int IDC_END_HOUR = 1023;
constexpr int IDC_END_MINUTE = 1024;
constexpr int IDC_DELETE_RECIPIENT = 1025;
constexpr int IDC_END_TEXT = 1026;
constexpr int IDC_ADDRESS_LIST = 1036;
constexpr int IDC_DIAL = 1037;              // RAS接続 / RAS切断
constexpr int IDC_SETTINGS_TOGGLE = 1040;   // 設定表示 / 設定非表示
constexpr int IDC_VERSION = 1041;
constexpr int IDC_COPY_ADDRESS = 1042;
constexpr int IDC_HELP = 1043;
constexpr int IDC_DIALUP_LIST = 1045;
constexpr int IDC_RAS_TIMER_CHECK = 1046;
constexpr int IDC_STATUS = 1048;            // the status line under 結果
constexpr int IDC_SOUND = 1052;
constexpr int IDC_APP_LIST = 1053;
constexpr int IDC_ADVANCED = 1054;          // 詳細設定
constexpr int IDC_PUBLIC_ADDRESS = 1099;    // グローバル: the public address, when it is published
// The file pickers (…) beside the template fields.
constexpr int IDC_BROWSE_START_HTML = 1100;
constexpr int IDC_BROWSE_END_HTML = 1101;
constexpr int IDC_BROWSE_START_TEXT = 1102;
constexpr int IDC_BROWSE_END_TEXT = 1103;
constexpr int IDC_LOG_WINDOW = 1120;        // ﾛｸﾞ: the log window

// The version dialog (100).
constexpr int IDC_VER_LIBRARY = 1035;       // the sockets library's description
constexpr int IDC_VER_VERSION = 1041;       // the version line

// The sound dialog.
constexpr int IDC_SOUND_FAIL = 1057;
constexpr int IDC_SOUND_GOOD = 1058;
constexpr int IDC_SOUND_BROWSE_GOOD = 1059;
constexpr int IDC_SOUND_BROWSE_FAIL = 1060;

// The advanced settings (詳細設定), mail group.
constexpr int IDC_ADV_MAIL_SECURITY = 1070;     // なし / STARTTLS / SSL/TLS
constexpr int IDC_ADV_MAIL_AUTH = 1071;         // SMTP認証
constexpr int IDC_ADV_MAIL_ACCOUNT = 1072;
constexpr int IDC_ADV_MAIL_PASSWORD = 1073;
constexpr int IDC_ADV_MAIL_FROM = 1074;         // the sender address
constexpr int IDC_ADV_MAIL_CERTIFICATE = 1075;  // a pinned SHA-256 fingerprint

// The advanced settings, URL update group.
constexpr int IDC_ADV_URL_CHECK = 1110;         // URL更新
constexpr int IDC_ADV_URL_LIST = 1111;          // the entries of UPDATE.LST
constexpr int IDC_ADV_URL_EDIT = 1112;          // a new entry
constexpr int IDC_ADV_URL_ADD = 1113;
constexpr int IDC_ADV_URL_DELETE = 1114;

// The advanced settings, start group.
constexpr int IDC_ADV_LOGIN_START = 1076;       // ログイン時に起動

// The advanced settings, FTP group (FTP転送).
constexpr int IDC_ADV_FTP_PASSIVE = 1080;       // パッシブモード
constexpr int IDC_ADV_FTP_SECURITY = 1081;      // なし / FTPS (AUTH TLS) / FTPS (暗黙のTLS)
constexpr int IDC_ADV_FTP_CERTIFICATE = 1082;   // a pinned SHA-256 fingerprint
// The advanced settings, published-address group (公開するアドレス).
constexpr int IDC_ADV_ADDRESS_SOURCE = 1090;    // アダプタのアドレス / グローバルアドレス
constexpr int IDC_ADV_ADDRESS_METHODS = 1091;   // upnp;natpmp;stun;http
constexpr int IDC_ADV_STUN_SERVER = 1092;       // host:port
constexpr int IDC_ADV_ECHO_URL = 1093;
constexpr int IDC_ADV_IPV6_TEMPORARY = 1094;
// The advanced settings, address-change group.
constexpr int IDC_ADV_CHANGE_CHECK = 1100;     // アドレス変更時に通知
constexpr int IDC_ADV_CHANGE_INTERVAL = 1101;  // minutes between checks of the public address
constexpr int IDC_ADV_CHANGE_LABEL = 1102;     // the interval's label
// The advanced settings, TLS group.
constexpr int IDC_ADV_CA_FILE = 1160;          // a PEM file of CAs trusted besides the system's
constexpr int IDC_ADV_CA_BROWSE = 1161;        // its file picker (…)
// The advanced settings, language group.
constexpr int IDC_ADV_LANGUAGE = 1190;         // 自動 / 日本語 / English

// The advanced settings, the mail's OAuth 2.0 sign-in group.
constexpr int IDC_ADV_OAUTH_CHECK = 1120;          // OAuth 2.0 でログイン ("Mail Auth" 2 with SMTP認証)
constexpr int IDC_ADV_OAUTH_PROVIDER = 1121;       // その他 / Microsoft / Google
constexpr int IDC_ADV_OAUTH_CLIENT_ID = 1122;
constexpr int IDC_ADV_OAUTH_CLIENT_SECRET = 1123;  // masked
constexpr int IDC_ADV_OAUTH_AUTHORIZE_URL = 1124;  // these four editable only for その他
constexpr int IDC_ADV_OAUTH_TOKEN_URL = 1125;
constexpr int IDC_ADV_OAUTH_DEVICE_URL = 1126;
constexpr int IDC_ADV_OAUTH_SCOPE = 1127;
constexpr int IDC_ADV_OAUTH_TOKEN_COMMAND = 1128;
constexpr int IDC_ADV_OAUTH_SIGN_IN = 1129;        // サインイン; キャンセル while it waits
constexpr int IDC_ADV_OAUTH_STATE = 1130;          // signed in or not, and as whom
constexpr int IDC_ADV_OAUTH_URL = 1131;            // the authorization URL, read-only, to copy

// The scheduled-program list.
constexpr int IDC_LIST_ADD = 3;
constexpr int IDC_LIST_DELETE = 4;
constexpr int IDC_LIST_CHANGE = 5;
constexpr int IDC_LIST_VIEW = 1061;

// The scheduled-program entry.
constexpr int IDC_ENTRY_PARAM = 1060;
constexpr int IDC_ENTRY_WORK_DIR = 1061;
constexpr int IDC_ENTRY_HOUR = 1062;
constexpr int IDC_ENTRY_MINUTE = 1063;
constexpr int IDC_ENTRY_FILE = 1064;
constexpr int IDC_ENTRY_BROWSE = 1065;
constexpr int IDC_ENTRY_NAME = 1066;
constexpr int IDC_ENTRY_WINDOW = 1036;      // the window state

// The history window (template 160) and its button in the main window.
constexpr int IDC_HISTORY = 1124;               // 履歴 (main window)
constexpr int IDC_HISTORY_PERIOD = 1131;        // 1日 / 1週間 / 1か月
constexpr int IDC_HISTORY_TIMELINE = 1132;
constexpr int IDC_HISTORY_NOTE = 1133;          // the count, or why there is nothing to show
constexpr int IDC_HISTORY_TABLE = 1134;
constexpr int IDC_HISTORY_EXPORT = 1135;        // CSVエクスポート
// The advanced settings' テスト buttons and the test's log window (template 161).
constexpr int IDC_ADV_MAIL_TEST = 1150;
constexpr int IDC_ADV_FTP_TEST = 1151;
constexpr int IDC_ADV_URL_TEST = 1152;          // the selected entry of list 1111
constexpr int IDC_TEST_LOG = 1140;
constexpr int IDC_TEST_STATUS = 1141;
