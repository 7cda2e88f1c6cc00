#include <stdexcept>

#include "res/dialog_template.h"

namespace res {
namespace {

using K = ControlKind;

constexpr const char* kDialogFont = "ＭＳ Ｐゴシック";

const DialogTemplate kVersionDialog{
    100, "ﾊﾞｰｼﾞｮﾝ情報", 9, kDialogFont, 210, 61,
    {
        {kNoId, K::Icon, "128", 4, 4, 18, 20},
        // Wider than the original's 66 units: the version line is cut there with this font.
        {1041, K::Label, "", 66, 7, 80, 8},
        {1, K::DefaultButton, "OK", 173, 11, 32, 14},
        {1035, K::Edit, "", 4, 36, 201, 21, kMultiLine | kReadOnly | kVScroll},
        {kNoId, K::Label, "ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝ", 4, 27, 80, 8},
    }};

const DialogTemplate kMainDialog{
    102, "TAVEK", 10, kDialogFont, 211, 304,
    {
        {kNoId, K::Label, "IPｱﾄﾞﾚｽ", 9, 3, 36, 8},
        {1013, K::CheckBox, "ﾀｲﾏｰ使用", 9, 242, 42, 8},
        {1016, K::CheckBox, "ﾀｽｸﾄﾚｲ常駐", 54, 242, 50, 8},
        {1018, K::Button, "手動転送", 57, 28, 46, 12},
        {1019, K::Edit, "", 56, 210, 16, 12, kAlignRight},
        {1020, K::Edit, "", 80, 210, 16, 12, kAlignRight},
        {kNoId, K::Label, ":", 72, 212, 8, 8, kAlignCenter},
        {kNoId, K::Label, "開 始 時 間", 16, 212, 38, 8},
        {1023, K::Edit, "", 56, 226, 16, 12, kAlignRight},
        {1024, K::Edit, "", 80, 226, 16, 12, kAlignRight},
        {kNoId, K::Label, ":", 72, 226, 8, 8, kAlignCenter},
        {kNoId, K::Label, "終 了 時 間", 16, 228, 38, 8},
        // Narrower than the original's 96 units, which an address needs not,
        // so that the status line beside it holds its longest word.
        {1036, K::DropDownList, "", 7, 12, 87, 47},
        {1037, K::Button, "RAS接続", 8, 28, 46, 12},
        {1040, K::Button, "", 57, 42, 46, 12},
        {1041, K::Button, "ﾊﾞｰｼﾞｮﾝ情報", 159, 28, 46, 12},
        {kNoId, K::GroupBox, "FTP設定", 8, 63, 95, 143},
        {kNoId, K::GroupBox, "ﾒｰﾙ設定", 110, 63, 95, 143},
        {1000, K::CheckBox, "FTP転送", 110, 44, 45, 9},
        {1007, K::Edit, "", 16, 83, 80, 12},
        {1008, K::Edit, "", 16, 104, 80, 12},
        {kNoId, K::Label, "FTPｻｰﾊﾞｱﾄﾞﾚｽ", 16, 75, 65, 8},
        {kNoId, K::Label, "ｱｶｳﾝﾄ", 16, 96, 37, 8},
        {1009, K::Edit, "", 16, 125, 80, 12, kPassword},
        {1010, K::Edit, "", 16, 167, 64, 12},
        {kNoId, K::Label, "ﾊﾟｽﾜｰﾄﾞ", 16, 117, 33, 8},
        {kNoId, K::Label, "転送先ﾃﾞｨﾚｸﾄﾘ", 16, 138, 66, 8},
        {1001, K::CheckBox, "ﾒｰﾙ送信", 159, 44, 46, 9},
        {1003, K::ListBox, "", 118, 104, 80, 33, kSorted | kVScroll},
        {kNoId, K::Label, "送信先ﾘｽﾄ", 118, 96, 40, 8},
        {1005, K::Button, "Add", 168, 146, 14, 12},
        {1006, K::Edit, "", 118, 146, 47, 12},
        {1015, K::Edit, "", 16, 146, 80, 12},
        {kNoId, K::Label, "開始通知用HTMLﾌｧｲﾙ", 16, 159, 75, 8},
        {1017, K::Edit, "", 118, 167, 64, 12},
        {kNoId, K::Label, "開始通知用TXTﾌｧｲﾙ", 118, 159, 74, 8},
        {1022, K::Edit, "", 118, 83, 80, 12},
        {kNoId, K::Label, "SMTPｻｰﾊﾞｱﾄﾞﾚｽ", 118, 75, 75, 8},
        {1014, K::Edit, "", 16, 188, 64, 12},
        {kNoId, K::Label, "終了通知用HTMLﾌｧｲﾙ", 16, 180, 76, 8},
        {1026, K::Edit, "", 118, 188, 64, 12},
        {kNoId, K::Label, "終了通知用TXTﾌｧｲﾙ", 118, 180, 69, 8},
        {1025, K::Button, "Del", 185, 146, 13, 12},
        {1021, K::Edit, "", 9, 254, 196, 42, kMultiLine | kReadOnly | kVScroll},
        {1042, K::Button, "IPをｺﾋﾟｰ", 8, 42, 46, 12},
        {1043, K::Button, "ﾍﾙﾌﾟ", 110, 28, 46, 12},
        {1045, K::DropDownList, "", 148, 226, 57, 33},
        {kNoId, K::Label, "RAS接続先", 110, 228, 36, 8},
        {1046, K::CheckBox, "RAS接続にﾀｲﾏｰを使う", 110, 242, 88, 8},
        // The longest result word with its time (FTP&ﾒｰﾙ&URL更新異常終了 (14:52))
        // needs 108 units: wider to the left than the original's 95.
        {1048, K::Label, "", 97, 14, 108, 10, kAlignCenter | kSunken},
        {kNoId, K::Label, "結果", 110, 3, 16, 8},
        {1052, K::Button, "ｻｳﾝﾄﾞ登録", 110, 210, 46, 12},
        {1053, K::Button, "外部ｱﾌﾟﾘ登録", 159, 210, 46, 12},
        // Added on the top row, above the version button: every place below is taken.
        {1054, K::Button, "詳細設定", 159, 1, 46, 12},
        // The public address, when it is the one published: in the strip between
        // the buttons and the group boxes.
        {1099, K::Label, "", 9, 54, 196, 9},
        // A file picker beside each template field (the fields made narrower for it).
        {1100, K::Button, "…", 82, 167, 14, 12},
        {1101, K::Button, "…", 82, 188, 14, 12},
        {1102, K::Button, "…", 184, 167, 14, 12},
        {1103, K::Button, "…", 184, 188, 14, 12},
        // The log and the history windows: on the top row, left of 結果 and
        // between 結果 and 詳細設定.
        {1120, K::Button, "ﾛｸﾞ", 79, 1, 28, 12},
        {1124, K::Button, "履歴", 128, 1, 29, 12},
    },
    kAppWindow | kFixedSize};

const DialogTemplate kSoundDialog{
    147, "ｻｳﾝﾄﾞ登録", 10, kDialogFont, 187, 63,
    {
        {1, K::DefaultButton, "OK", 50, 44, 40, 12},
        {2, K::Button, "ｷｬﾝｾﾙ", 97, 44, 40, 12},
        {kNoId, K::Label, "転送正常終了", 7, 10, 45, 8},
        {kNoId, K::Label, "転送異常終了", 7, 24, 45, 8},
        {1058, K::Edit, "", 58, 7, 93, 12},
        {1057, K::Edit, "", 58, 22, 93, 12},
        {1059, K::Button, "選択", 156, 7, 24, 12},
        {1060, K::Button, "選択", 156, 22, 24, 13},
    }};

const DialogTemplate kAppListDialog{
    148, "外部ｱﾌﾟﾘ登録", 9, kDialogFont, 274, 131,
    {
        {1, K::DefaultButton, "OK", 168, 110, 46, 14},
        {2, K::Button, "ｷｬﾝｾﾙ", 221, 110, 46, 14},
        {1061, K::ListView, "", 7, 7, 260, 93, kSingleSelection | kSunken},
        {3, K::Button, "ﾘｽﾄに追加", 7, 110, 46, 14},
        {4, K::Button, "ﾘｽﾄから削除", 113, 110, 46, 14},
        {5, K::Button, "ﾘｽﾄを変更", 60, 110, 46, 14},
    }};

const DialogTemplate kAppEntryDialog{
    150, "ﾘｽﾄに追加", 10, kDialogFont, 187, 119,
    {
        {1, K::DefaultButton, "OK", 50, 100, 40, 12},
        {2, K::Button, "ｷｬﾝｾﾙ", 97, 100, 40, 12},
        {kNoId, K::Label, "実行ﾌｧｲﾙ", 7, 24, 45, 9},
        {1064, K::Edit, "", 58, 22, 93, 13},
        {1065, K::Button, "選択", 156, 22, 24, 13},
        {1060, K::Edit, "", 58, 37, 93, 13},
        {kNoId, K::Label, "作業ﾃﾞｨﾚｸﾄﾘ", 7, 54, 45, 9},
        {kNoId, K::Label, "起動時間", 7, 69, 45, 8},
        {kNoId, K::Label, "時", 96, 69, 8, 8, kAlignCenter},
        {kNoId, K::Label, "分", 143, 69, 8, 8, kAlignCenter},
        {1062, K::Edit, "", 58, 67, 35, 13, kAlignRight},
        {1063, K::Edit, "", 105, 67, 35, 13, kAlignRight},
        {kNoId, K::Label, "ﾊﾟﾗﾒｰﾀ", 7, 39, 45, 9},
        {1061, K::Edit, "", 58, 52, 93, 13},
        {1036, K::DropDownList, "", 58, 82, 93, 44},
        {kNoId, K::Label, "ｳｨﾝﾄﾞｳの状態", 7, 84, 45, 9},
        {kNoId, K::Label, "ｱﾌﾟﾘの名前", 7, 9, 45, 9},
        {1066, K::Edit, "", 58, 7, 93, 13},
    }};

// The advanced settings: one group box per concern, in one column: mail, then
// start. A later group goes below the last one, and the dialog's height and the
// buttons' row move down by its height.
const DialogTemplate kAdvancedDialog{
    // Three columns: mail, start and the language on the left; FTP, the
    // published address and the address change in the middle; the mail's
    // OAuth 2.0 sign-in on the right; the URL updates below the first two,
    // so that the list and the entry field show a whole URL.
    151, "詳細設定", 10, kDialogFont, 628, 390,
    {
        {kNoId, K::GroupBox, "メール送信", 7, 7, 200, 115},
        {kNoId, K::Label, "メール送信の暗号化", 15, 20, 80, 8},
        {1070, K::DropDownList, "", 15, 29, 80, 48},
        {1071, K::CheckBox, "SMTP認証", 111, 31, 60, 9},
        {1150, K::Button, "テスト", 173, 29, 26, 12},
        {kNoId, K::Label, "アカウント", 15, 45, 80, 8},
        {1072, K::Edit, "", 15, 54, 88, 12},
        {kNoId, K::Label, "パスワード", 111, 45, 80, 8},
        {1073, K::Edit, "", 111, 54, 88, 12, kPassword},
        {kNoId, K::Label, "送信者アドレス", 15, 70, 80, 8},
        {1074, K::Edit, "", 15, 79, 184, 12},
        {kNoId, K::Label, "証明書のフィンガープリント (SHA-256)", 15, 95, 184, 8},
        {1075, K::Edit, "", 15, 104, 184, 12},
        {kNoId, K::GroupBox, "URL更新", 7, 266, 407, 100},
        {1110, K::CheckBox, "URL更新", 15, 278, 80, 9},
        {1111, K::ListBox, "", 15, 290, 391, 36, kVScroll},
        // The line format of UPDATE.LST, above the field a line is written in.
        {kNoId, K::Label, "1行の形: URL [メソッド [本文のファイル]] [pin=フィンガープリント]", 15, 329, 391, 8},
        {kNoId, K::Label, "例: https://ユーザ名:パスワード@example.jp/nic/update?hostname=myhost&myip=%IPADDRESS%", 15,
         338, 391, 8},
        {1112, K::Edit, "", 15, 348, 391, 12},
        // On the option's row, so that the field below has the group's width.
        // Tries the entry selected in the list.
        {1152, K::Button, "テスト", 318, 276, 26, 12},
        {1113, K::Button, "Add", 350, 276, 26, 12},
        {1114, K::Button, "Del", 380, 276, 26, 12},
        {kNoId, K::GroupBox, "公開するアドレス", 214, 83, 200, 107},
        {kNoId, K::Label, "IPv4アドレス", 222, 97, 62, 8},
        {1090, K::DropDownList, "", 286, 95, 120, 40},
        {kNoId, K::Label, "取得方法 (順に試す)", 222, 113, 62, 8},
        {1091, K::Edit, "", 286, 111, 120, 12},
        {kNoId, K::Label, "STUNサーバ", 222, 129, 62, 8},
        {1092, K::Edit, "", 286, 127, 120, 12},
        {kNoId, K::Label, "アドレス通知URL", 222, 145, 62, 8},
        {1093, K::Edit, "", 286, 143, 120, 12},
        {kNoId, K::Label, "取得方法: upnp, natpmp, stun, http を「;」で区切る", 222, 159, 184, 8},
        {1094, K::CheckBox, "IPv6の一時アドレスも使う (安定アドレスがないとき)", 222, 174, 184, 9},
        {kNoId, K::GroupBox, "FTP転送", 214, 7, 200, 70},
        {1080, K::CheckBox, "パッシブモード", 222, 19, 120, 9},
        {1151, K::Button, "テスト", 380, 17, 26, 12},
        {kNoId, K::Label, "暗号化", 222, 33, 40, 8},
        {1081, K::DropDownList, "", 264, 31, 142, 48},
        {kNoId, K::Label, "証明書のフィンガープリント (SHA-256)", 222, 46, 184, 8},
        {1082, K::Edit, "", 222, 55, 184, 12},
        {kNoId, K::GroupBox, "起動", 7, 128, 200, 26},
        {1076, K::CheckBox, "ログイン時に起動", 15, 140, 120, 9},
        {kNoId, K::GroupBox, "アドレス変更", 214, 196, 200, 64},
        {1100, K::CheckBox, "アドレス変更時に通知", 222, 209, 120, 9},
        {1102, K::Label, "グローバルアドレスの確認間隔", 222, 226, 110, 8},
        {1101, K::Edit, "", 334, 224, 30, 12},
        {kNoId, K::Label, "分", 368, 226, 20, 8},
        {kNoId, K::Label, "（新しいアドレスが 30 秒続けば通知）", 222, 243, 184, 8},
        // The language of the texts, from the next start.
        {kNoId, K::GroupBox, "表示言語", 7, 160, 200, 30},
        {1190, K::DropDownList, "", 15, 172, 80, 48},
        {kNoId, K::Label, "次回の起動から有効", 101, 174, 100, 8},
        // The certificate authorities that every TLS connection trusts too.
        {kNoId, K::GroupBox, "TLS", 7, 196, 200, 64},
        {kNoId, K::Label, "信頼する認証局 (CA File)", 15, 208, 184, 8},
        {1160, K::Edit, "", 15, 219, 162, 12},
        {1161, K::Button, "…", 181, 219, 18, 12},
        {kNoId, K::Label, "PEM ファイル。システムの認証局に加えて信頼", 15, 236, 184, 8},
        // The mail's OAuth 2.0 sign-in: a third column.
        {kNoId, K::GroupBox, "メールのサインイン (OAuth 2.0)", 421, 7, 200, 253},
        {1120, K::CheckBox, "OAuth 2.0 でログイン (SMTP認証)", 429, 19, 184, 9},
        {kNoId, K::Label, "プロバイダ", 429, 34, 50, 8},
        {1121, K::DropDownList, "", 481, 32, 132, 48},
        {kNoId, K::Label, "クライアントID", 429, 48, 184, 8},
        {1122, K::Edit, "", 429, 57, 184, 12},
        {kNoId, K::Label, "クライアントシークレット (公開クライアントは空)", 429, 72, 184, 8},
        {1123, K::Edit, "", 429, 81, 184, 12, kPassword},
        {kNoId, K::Label, "認可URL", 429, 97, 50, 8},
        {1124, K::Edit, "", 481, 95, 132, 12},
        {kNoId, K::Label, "トークンURL", 429, 112, 50, 8},
        {1125, K::Edit, "", 481, 110, 132, 12},
        {kNoId, K::Label, "デバイス認可URL", 429, 127, 50, 8},
        {1126, K::Edit, "", 481, 125, 132, 12},
        {kNoId, K::Label, "スコープ", 429, 142, 50, 8},
        {1127, K::Edit, "", 481, 140, 132, 12},
        {kNoId, K::Label, "トークンコマンド (設定するとサインインの代わりに使う)", 429, 157, 184, 8},
        {1128, K::Edit, "", 429, 166, 184, 12},
        {1129, K::Button, "サインイン", 429, 184, 50, 14},
        {1130, K::Label, "", 483, 187, 130, 8},
        {kNoId, K::Label, "ブラウザが開かないときは、このアドレスを開いてください", 429, 204, 184, 8},
        {1131, K::Edit, "", 429, 213, 184, 12, kReadOnly},
        {kNoId, K::Label, "クライアントIDの登録方法はマニュアルを参照", 429, 232, 184, 8},
        {1, K::DefaultButton, "OK", 527, 372, 44, 12},
        {2, K::Button, "キャンセル", 577, 372, 44, 12},
    }};

// The history: the period, the picture, the table, the export.
const DialogTemplate kHistoryDialog{
    160, "履歴", 10, kDialogFont, 421, 262,
    {
        {kNoId, K::Label, "表示期間", 7, 9, 36, 8},
        {1131, K::DropDownList, "", 45, 7, 60, 48},
        {1133, K::Label, "", 112, 9, 302, 8},
        {1132, K::Timeline, "", 7, 22, 407, 86},
        {1134, K::ListView, "", 7, 114, 407, 122, kSingleSelection | kSunken},
        {1135, K::Button, "CSVエクスポート", 7, 243, 64, 12},
        {2, K::DefaultButton, "閉じる", 370, 243, 44, 12},
    },
    kAppWindow};

// A test's log: what the step did, its result, cancel (閉じる once it has ended).
const DialogTemplate kTestLogDialog{
    161, "テスト", 10, kDialogFont, 260, 150,
    {
        {1141, K::Label, "", 7, 7, 246, 10, kAlignCenter | kSunken},
        {1140, K::Edit, "", 7, 21, 246, 106, kMultiLine | kReadOnly | kVScroll},
        {2, K::DefaultButton, "キャンセル", 209, 132, 44, 12},
    }};

}  // namespace

const DialogTemplate& DialogTemplateById(int id) {
  for (const DialogTemplate* t : {&kVersionDialog, &kMainDialog, &kSoundDialog, &kAppListDialog, &kAppEntryDialog,
                                   &kAdvancedDialog, &kHistoryDialog, &kTestLogDialog}) {
    if (t->id == id) return *t;
  }
  throw std::out_of_range("no dialog template with that id");
}

}  // namespace res
