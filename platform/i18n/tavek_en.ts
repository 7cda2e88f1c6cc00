<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>tavek</name>
    <message>
        <location filename="../../dialup/dialup.cpp"/>
        <source>ありません</source>
        <translation>None</translation>
    </message>
    <message>
        <location filename="../../dialup/dialup.cpp"/>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>FTP&amp;URL更新異常終了</source>
        <translation>FTP&amp;URL failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>FTP&amp;ﾒｰﾙ&amp;URL更新異常終了</source>
        <translation>FTP&amp;mail&amp;URL failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>FTP&amp;ﾒｰﾙ異常終了</source>
        <translation>FTP&amp;mail failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>FTP異常終了</source>
        <translation>FTP failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>FTPｱﾄﾞﾚｽ不正</source>
        <translation>Bad FTP server</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>IPｱﾄﾞﾚｽ不正</source>
        <translation>No IP address</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>SMTPｱﾄﾞﾚｽ不正</source>
        <translation>Bad SMTP server</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>URL更新異常終了</source>
        <translation>URL failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>転送ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>ｻｰﾊﾞｱﾄﾞﾚｽ不正</source>
        <translation>Bad servers</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>ﾒｰﾙ&amp;URL更新異常終了</source>
        <translation>Mail&amp;URL failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/result_words.cpp"/>
        <source>ﾒｰﾙ異常終了</source>
        <translation>Mail failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/transfer_run.cpp"/>
        <source>FTPﾌｧｲﾙ不足</source>
        <translation>No FTP files</translation>
    </message>
    <message>
        <location filename="../../notify/run/transfer_run.cpp"/>
        <source>ファイル無</source>
        <translation>No files</translation>
    </message>
    <message>
        <location filename="../../notify/run/transfer_run.cpp"/>
        <source>手動転送</source>
        <translation>Send now</translation>
    </message>
    <message>
        <location filename="../../notify/run/transfer_run.cpp"/>
        <source>転送成功</source>
        <translation>Sent</translation>
    </message>
    <message>
        <location filename="../../notify/run/transfer_run.cpp"/>
        <source>ﾒｰﾙﾌｧｲﾙ不足</source>
        <translation>No mail file</translation>
    </message>
    <message>
        <location filename="../../notify/session/ftp_session.cpp"/>
        <source>FTP接続中</source>
        <translation>FTP connecting</translation>
    </message>
    <message>
        <location filename="../../notify/session/ftp_session.cpp"/>
        <source>FTP認証中</source>
        <translation>FTP login</translation>
    </message>
    <message>
        <location filename="../../notify/session/ftp_session.cpp"/>
        <source>テンプレートファイルを開けません。
</source>
        <translation>The template file cannot be opened.
</translation>
    </message>
    <message>
        <location filename="../../notify/session/ftp_session.cpp"/>
        <source>転送中</source>
        <translation> sending</translation>
    </message>
    <message>
        <location filename="../../notify/session/ftp_session.cpp"/>
        <source>ﾌｧｲﾙ</source>
        <translation>File </translation>
    </message>
    <message>
        <location filename="../../notify/session/smtp_session.cpp"/>
        <source>SMTP接続中</source>
        <translation>SMTP connecting</translation>
    </message>
    <message>
        <location filename="../../notify/session/smtp_session.cpp"/>
        <source>メール本文ファイルを開けません。
</source>
        <translation>The mail text file cannot be opened.
</translation>
    </message>
    <message>
        <location filename="../../notify/session/smtp_session.cpp"/>
        <source>宛先リストを開けません。
</source>
        <translation>The recipient list cannot be opened.
</translation>
    </message>
    <message>
        <location filename="../../notify/session/smtp_session.cpp"/>
        <source>ﾒｰﾙ送信中</source>
        <translation>Sending mail</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>GET と DELETE では本文のファイルを送れません。</source>
        <translation>GET and DELETE cannot send a body file.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>URL、メソッド、本文のファイル、pin= の順に、空白で区切って入力してください。</source>
        <translation>Enter the URL, the method, the body file and pin=, in this order, separated by spaces.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>URLにサーバ名がありません。</source>
        <translation>The URL has no server name.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>URLを入力してください。</source>
        <translation>Enter a URL.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>pin= の後には SHA-256 のフィンガープリント（16 進数 64 桁）を入力してください。</source>
        <translation>After pin=, enter a SHA-256 fingerprint (64 hexadecimal digits).</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>pin= は https:// のURLにだけ使えます。</source>
        <translation>pin= can only be used with an https:// URL.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>メソッドは GET、POST、PUT、PATCH、DELETE のいずれかにしてください。</source>
        <translation>The method must be one of GET, POST, PUT, PATCH and DELETE.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>ユーザ名とパスワードは https:// のURLでだけ送れます。</source>
        <translation>A user name and password can only be sent to an https:// URL.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>ユーザ名やパスワードの / ? # @ は、%2F %3F %23 %40 と書いてください。</source>
        <translation>Write / ? # @ in a user name or password as %2F %3F %23 %40.</translation>
    </message>
    <message>
        <location filename="../../platform/system/autostart.cpp"/>
        <source>ファイルに書き込めません: </source>
        <translation>The file cannot be written: </translation>
    </message>
    <message>
        <location filename="../../platform/system/autostart.cpp"/>
        <source>ファイルを削除できません: </source>
        <translation>The file cannot be removed: </translation>
    </message>
    <message>
        <location filename="../../platform/system/autostart.cpp"/>
        <source>フォルダを作成できません: </source>
        <translation>The folder cannot be created: </translation>
    </message>
    <message>
        <location filename="../../platform/system/autostart.cpp"/>
        <source>ホームディレクトリが見つかりません。</source>
        <translation>The home directory cannot be found.</translation>
    </message>
    <message>
        <location filename="../../platform/system/files.cpp"/>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <location filename="../../platform/system/help.cpp"/>
        <source>ヘルプを表示できませんでした (ブラウザを起動できません)。
マニュアルは次の場所にあります:

</source>
        <translation>The help could not be shown (no browser could be started).
The manual is here:

</translation>
    </message>
    <message>
        <location filename="../../platform/system/help.cpp"/>
        <source>ヘルプファイルが見つかりません。次の場所を探しました:
</source>
        <translation>The help file cannot be found. These places were searched:
</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>ファイルの場所:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>ファイルの種類:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>ファイルを開く</source>
        <translation>Open file</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>ファイル名:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>FTP設定</source>
        <translation>FTP settings</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>FTP転送</source>
        <translation>FTP</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>FTPｻｰﾊﾞｱﾄﾞﾚｽ</source>
        <translation>FTP server</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>IPv4アドレス</source>
        <translation>IPv4 address</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>IPv6の一時アドレスも使う (安定アドレスがないとき)</source>
        <translation>Temporary IPv6 address too (if no stable one)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>IPをｺﾋﾟｰ</source>
        <translation>Copy IP</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>IPｱﾄﾞﾚｽ</source>
        <translation>Address</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>RAS接続</source>
        <translation>Dial</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>RAS接続にﾀｲﾏｰを使う</source>
        <translation>Dial on timer</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>RAS接続先</source>
        <translation>Dial-up</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>SMTP認証</source>
        <translation>SMTP login</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>SMTPｻｰﾊﾞｱﾄﾞﾚｽ</source>
        <translation>SMTP server</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>STUNサーバ</source>
        <translation>STUN server</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>URL更新</source>
        <translation>URL updates</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>アカウント</source>
        <translation>Account</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>アドレス変更</source>
        <translation>Address change</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>アドレス変更時に通知</source>
        <translation>Publish on address change</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>アドレス通知URL</source>
        <translation>Echo URL</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>グローバルアドレスの確認間隔</source>
        <translation>Check public address every</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>パッシブモード</source>
        <translation>Passive mode</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>メール送信</source>
        <translation>Mail</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>メール送信の暗号化</source>
        <translation>Security</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ログイン時に起動</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>作業ﾃﾞｨﾚｸﾄﾘ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>公開するアドレス</source>
        <translation>Published address</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>分</source>
        <translation>m</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>取得方法 (順に試す)</source>
        <translation>Methods</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>取得方法: upnp, natpmp, stun, http を「;」で区切る</source>
        <translation>Methods, tried in order: upnp, natpmp, stun, http, split by ";"</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>外部ｱﾌﾟﾘ登録</source>
        <translation>Programs</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>実行ﾌｧｲﾙ</source>
        <translation>Program</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>時</source>
        <translation>h</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>暗号化</source>
        <translation>Security</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>次回の起動から有効</source>
        <translation>From the next start</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>終 了 時 間</source>
        <translation>End</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>終了通知用HTMLﾌｧｲﾙ</source>
        <translation>End HTML file</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>終了通知用TXTﾌｧｲﾙ</source>
        <translation>End text file</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>結果</source>
        <translation>Last</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>証明書のフィンガープリント (SHA-256)</source>
        <translation>Certificate fingerprint (SHA-256)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>詳細設定</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>起動</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>起動時間</source>
        <translation>Start at</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>転送先ﾃﾞｨﾚｸﾄﾘ</source>
        <translation>Remote folder</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>転送正常終了</source>
        <translation>On success</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>転送異常終了</source>
        <translation>On failure</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>送信先ﾘｽﾄ</source>
        <translation>Send to</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>送信者アドレス</source>
        <translation>Sender address</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>選択</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>開 始 時 間</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>開始通知用HTMLﾌｧｲﾙ</source>
        <translation>Start HTML file</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>開始通知用TXTﾌｧｲﾙ</source>
        <translation>Start text file</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>（新しいアドレスが 30 秒続けば通知）</source>
        <translation>(published once a new address lasts 30 s)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ｱｶｳﾝﾄ</source>
        <translation>Account</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ｱﾌﾟﾘの名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ｳｨﾝﾄﾞｳの状態</source>
        <translation>Window</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ｻｳﾝﾄﾞ登録</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾀｲﾏｰ使用</source>
        <translation>Timer</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾀｽｸﾄﾚｲ常駐</source>
        <translation>In tray</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾊﾟｽﾜｰﾄﾞ</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾊﾟﾗﾒｰﾀ</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾍﾙﾌﾟ</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾒｰﾙ設定</source>
        <translation>Mail settings</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾒｰﾙ送信</source>
        <translation>Mail</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾘｽﾄから削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾘｽﾄに追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾘｽﾄを変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <location filename="../../res/menu_templates.cpp"/>
        <source>IPｱﾄﾞﾚｽをｺﾋﾟｰ</source>
        <translation>Copy IP address</translation>
    </message>
    <message>
        <location filename="../../res/menu_templates.cpp"/>
        <source>RAS切断</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <location filename="../../res/menu_templates.cpp"/>
        <source>TAVEKﾍﾙﾌﾟ</source>
        <translation>TAVEK help</translation>
    </message>
    <message>
        <location filename="../../res/menu_templates.cpp"/>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../../schedule/window_state.cpp"/>
        <source>最大化</source>
        <translation>Maximized</translation>
    </message>
    <message>
        <location filename="../../schedule/window_state.cpp"/>
        <source>最小化</source>
        <translation>Minimized</translation>
    </message>
    <message>
        <location filename="../../schedule/window_state.cpp"/>
        <source>通常のウィンドウ</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location filename="../../settings/recipient_list.cpp"/>
        <source> に 0 のバイトがあります。この行から後の宛先は読めません。</source>
        <translation> holds a 0 byte. The recipients from this line on cannot be read.</translation>
    </message>
    <message>
        <location filename="../../settings/recipient_list.cpp"/>
        <source>行 </source>
        <translation>Line </translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg.cpp"/>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg.cpp"/>
        <source>ログイン時に起動する設定を保存できませんでした。
</source>
        <translation>Starting at login could not be set up.
</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg.cpp"/>
        <source>ログイン時に起動する設定を解除できませんでした。
</source>
        <translation>Starting at login could not be turned off.
</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg.cpp"/>
        <source>証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁で入力してください（2 桁ごとのコロン区切りも使えます）。</source>
        <translation>Enter the certificate fingerprint as the 64 hexadecimal digits of SHA-256 (colons between pairs of digits are allowed).</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg.cpp"/>
        <source>送信者アドレスには「@」を含むメールアドレスを入力してください。</source>
        <translation>Enter a mail address with "@" as the sender address.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>STUNサーバは「ホスト名:ポート番号」の形で入力してください。</source>
        <translation>Enter the STUN server as "host:port".</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>アダプタのアドレス</source>
        <translation>Adapter address</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>アドレス通知URLは http:// または https:// で始まるURLを入力してください。</source>
        <translation>Enter an echo URL that starts with http:// or https://.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>グローバルアドレス (ルータの外側)</source>
        <translation>Public (outside the router)</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>グローバルアドレスを使うときは、取得方法を1つ以上入力してください。</source>
        <translation>Enter at least one method to use the public address.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>取得方法に http を使うときは、アドレス通知URLを入力してください。</source>
        <translation>Enter an echo URL to use the method http.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>取得方法に stun を使うときは、STUNサーバを入力してください。</source>
        <translation>Enter a STUN server to use the method stun.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_address.cpp"/>
        <source>取得方法には upnp、natpmp、stun、http を「;」で区切って入力してください。</source>
        <translation>Enter the methods from upnp, natpmp, stun and http, separated by ";".</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_change.cpp"/>
        <source>確認間隔は 1 から 1440 までの分数で入力してください。</source>
        <translation>Enter the check interval in minutes, from 1 to 1440.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_ftp.cpp"/>
        <source>FTPS (暗黙のTLS)</source>
        <translation>FTPS (implicit TLS)</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_ftp.cpp"/>
        <source>FTPの証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁で入力してください（2 桁ごとのコロン区切りも使えます）。</source>
        <translation>Enter the FTP certificate fingerprint as the 64 hexadecimal digits of SHA-256 (colons between pairs of digits are allowed).</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_language.cpp"/>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_language.cpp"/>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_url.cpp"/>
        <source>UPDATE.LST を開けません: </source>
        <translation>UPDATE.LST cannot be opened: </translation>
    </message>
    <message>
        <location filename="../../ui/app_entry_dlg.cpp"/>
        <source>すべてのﾌｧｲﾙ(*)|*|実行ﾌｧｲﾙ(*.exe)|*.exe|実行ﾌｧｲﾙ(*.com)|*.com|ﾊﾞｯﾁﾌｧｲﾙ(*.bat)|*.bat||</source>
        <translation>All files (*)|*|Programs (*.exe)|*.exe|Programs (*.com)|*.com|Batch files (*.bat)|*.bat||</translation>
    </message>
    <message>
        <location filename="../../ui/app_entry_dlg.cpp"/>
        <source>時間が不正です。</source>
        <translation>The time is not valid.</translation>
    </message>
    <message>
        <location filename="../../ui/app_entry_dlg.cpp"/>
        <source>未入力項目があります。</source>
        <translation>Some fields are empty.</translation>
    </message>
    <message>
        <location filename="../../ui/app_list_dlg.cpp"/>
        <source> をリストから削除します。</source>
        <translation> will be removed from the list.</translation>
    </message>
    <message>
        <location filename="../../ui/app_list_dlg.cpp"/>
        <source>これ以上登録できません</source>
        <translation>No more programs can be added</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg.cpp"/>
        <source>

保存されているパスワードは、新しいパスワードを入力するまでそのまま残します。</source>
        <translation>

The stored passwords are kept as they are until a new password is entered.</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg.cpp"/>
        <source>保存されている FTP パスワードとメール パスワードを読めません。
</source>
        <translation>The stored FTP password and mail password cannot be read.
</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg.cpp"/>
        <source>保存されている FTP パスワードを読めません。
</source>
        <translation>The stored FTP password cannot be read.
</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg.cpp"/>
        <source>保存されているメール パスワードを読めません。
</source>
        <translation>The stored mail password cannot be read.
</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg.cpp"/>
        <source>設定を TAVEK.INI に保存できませんでした (ディスクの空き、ファイルの書き込み権を確かめてください)。
ファイルは前のままです。今回の変更は保存されていません。</source>
        <translation>The settings could not be saved to TAVEK.INI (check the free disk space and the permission to write the file).
The file is as it was. The changes of this session are not saved.</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_address_change.cpp"/>
        <source> を公開しました。</source>
        <translation> was published.</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_address_change.cpp"/>
        <source> を公開できませんでした。</source>
        <translation> could not be published. </translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_address_change.cpp"/>
        <source> 分後にもう一度試みます。</source>
        <translation> minutes until the next try.</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_address_change.cpp"/>
        <source>新しいアドレス </source>
        <translation>The new address </translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>ダイアル中</source>
        <translation>Dialling</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>ダイアル失敗</source>
        <translation>Dial failed</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>ログオン中</source>
        <translation>Logging on</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>ログオン済</source>
        <translation>Logged on</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>使用中</source>
        <translation>In use</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>切断</source>
        <translation>Hung up</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>接続エラー</source>
        <translation>Dial error</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>接続先未設定</source>
        <translation>No entry set</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>接続成功</source>
        <translation>Connected</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_dialup.cpp"/>
        <source>認証中</source>
        <translation>Authenticating</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_layout.cpp"/>
        <source>設定表示</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_layout.cpp"/>
        <source>設定非表示</source>
        <translation>Hide</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_public_address.cpp"/>
        <source>グローバル: </source>
        <translation>Public: </translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_public_address.cpp"/>
        <source>グローバル: 取得中...</source>
        <translation>Public: looking up...</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_public_address.cpp"/>
        <source>不明</source>
        <translation>unknown</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_recipients.cpp"/>
        <source>MAIL.LST を開けません: </source>
        <translation>MAIL.LST cannot be opened: </translation>
    </message>
    <message>
        <location filename="../../ui/sound_dlg.cpp"/>
        <source>ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)|*.wav</source>
        <translation>Sound files (*.wav)|*.wav</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>URLは http://、https://、cloudflare://、dnsupdate:// のいずれかで始めてください。</source>
        <translation>Begin the URL with http://, https://, cloudflare:// or dnsupdate://.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>cloudflare://トークン@ゾーン/名前 の形で入力してください。</source>
        <translation>Enter it as cloudflare://TOKEN@ZONE/NAME.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>dnsupdate://鍵名:秘密鍵@サーバ[:ポート]/名前 の形で入力してください。秘密鍵の / は %2F、@ は %40 と書いてください。</source>
        <translation>Enter it as dnsupdate://KEYNAME:SECRET@SERVER[:PORT]/NAME. Write / in the secret as %2F and @ as %40.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>TSIG の秘密鍵は base64 で入力してください（/ は %2F、@ は %40 と書きます）。</source>
        <translation>Enter the TSIG secret in base64 (write / as %2F and @ as %40).</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>オプションは type=A|AAAA|both、ttl=数、proxied=0|1（Cloudflare）、alg=、zone=（RFC 2136）です。</source>
        <translation>The options are type=A|AAAA|both, ttl=N, proxied=0|1 (Cloudflare), alg= and zone= (RFC 2136).</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>name= と check= は組にして入力してください。</source>
        <translation>Give name= and check= together.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>check= と api= には http:// か https:// のURLを入力してください。</source>
        <translation>check= and api= take an http:// or https:// URL.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>header= の後には 名前:値 を入力してください。</source>
        <translation>Write NAME:VALUE after header=.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>秘密を含むヘッダは https:// のURLでだけ送れます。</source>
        <translation>A header that holds a secret is sent to https:// URLs only.</translation>
    </message>
    <message>
        <location filename="../../notify/update/update_entry.cpp"/>
        <source>cloudflare:// には api= と pin= だけ、dnsupdate:// には何も続けられません。</source>
        <translation>cloudflare:// takes only api= and pin=; dnsupdate:// takes nothing after it.</translation>
    </message>
    <message>
        <location filename="../../platform/window/text_window.cpp"/>
        <source>全てｺﾋﾟｰ</source>
        <translation>Copy all</translation>
    </message>
    <message>
        <location filename="../../platform/window/text_window.cpp"/>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝ</source>
        <translation>Library version</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ﾛｸﾞ</source>
        <translation>Log</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>1行の形: URL [メソッド [本文のファイル]] [pin=フィンガープリント]</source>
        <translation>A line: URL [METHOD [BODY FILE]] [pin=FINGERPRINT]</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>例: https://ユーザ名:パスワード@example.jp/nic/update?hostname=myhost&amp;myip=%IPADDRESS%</source>
        <translation>e.g. https://user:password@example.jp/nic/update?hostname=myhost&amp;myip=%IPADDRESS%</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_log_window.cpp"/>
        <source>TAVEK ﾛｸﾞ</source>
        <translation>TAVEK log</translation>
    </message>
    <message>
        <location filename="../../notify/session/smtp_session.cpp"/>
        <source>メールのサインインが無効になりました。詳細設定でサインインし直してください。</source>
        <translation>The mail sign-in is no longer valid. Sign in again in Advanced settings.</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>メールのサインイン (OAuth 2.0)</source>
        <translation>Mail sign-in (OAuth 2.0)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>OAuth 2.0 でログイン (SMTP認証)</source>
        <translation>Log in with OAuth 2.0 (SMTP auth)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>プロバイダ</source>
        <translation>Provider</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>クライアントID</source>
        <translation>Client ID</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>クライアントシークレット (公開クライアントは空)</source>
        <translation>Client secret (empty for a public client)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>認可URL</source>
        <translation>Auth URL</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>トークンURL</source>
        <translation>Token URL</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>デバイス認可URL</source>
        <translation>Device URL</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>スコープ</source>
        <translation>Scope</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>トークンコマンド (設定するとサインインの代わりに使う)</source>
        <translation>Token command (used instead of a sign-in when set)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>サインイン</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>ブラウザが開かないときは、このアドレスを開いてください</source>
        <translation>If no browser opens, open this address</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>クライアントIDの登録方法はマニュアルを参照</source>
        <translation>How to register a client ID: see the manual</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_oauth.cpp"/>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_oauth.cpp"/>
        <source>サインインしていません</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_oauth.cpp"/>
        <source>サインイン済み</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_oauth.cpp"/>
        <source>サインインできませんでした: </source>
        <translation>Sign-in failed: </translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_oauth.cpp"/>
        <source>サインインを始められません: </source>
        <translation>Cannot start the sign-in: </translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_oauth.cpp"/>
        <source>ブラウザでサインインしてください…</source>
        <translation>Sign in in the browser...</translation>
    </message>
    <message>
        <location filename="../../notify/history/history_recorder.cpp"/>
        <source>ダイヤル失敗</source>
        <translation>Dial failed</translation>
    </message>
    <message>
        <location filename="../../notify/history/history_recorder.cpp"/>
        <source>異常終了</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location filename="../../notify/run/test_run.cpp"/>
        <source>この URL は送ると更新されます。送信しますか？
</source>
        <translation>Sending this URL updates it. Send it?
</translation>
    </message>
    <message>
        <location filename="../../notify/run/test_run.cpp"/>
        <source>テスト成功</source>
        <translation>Test passed</translation>
    </message>
    <message>
        <location filename="../../notify/run/test_run.cpp"/>
        <source>テスト失敗</source>
        <translation>Test failed</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <location filename="../../platform/window/file_dialog.cpp"/>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>テスト</source>
        <translation>Test</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>表示期間</source>
        <translation>Period</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>CSVエクスポート</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_try.cpp"/>
        <source>転送中はテストできません。転送が終わってからもう一度押してください。</source>
        <translation>No test while a transfer runs. Press again when it has ended.</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_try.cpp"/>
        <source>テストする項目をリストで選んでください。</source>
        <translation>Choose the entry to test in the list.</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>1日</source>
        <translation>1 day</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>1週間</source>
        <translation>1 week</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>1か月</source>
        <translation>1 month</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>時間</source>
        <translation>h</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>日</source>
        <translation>d</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>種類</source>
        <translation>Event</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>IPv6アドレス</source>
        <translation>IPv6 address</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>詳細</source>
        <translation>Detail</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>転送</source>
        <translation>Runs</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>（現在）</source>
        <translation>(now)</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>履歴を読めません: </source>
        <translation>The history cannot be read: </translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>履歴はまだありません。アドレスの変化と転送の結果がここに記録されます。</source>
        <translation>No history yet. Address changes and the results of transfers are recorded here.</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>この期間の記録はありません。</source>
        <translation>Nothing recorded in this period.</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source> 件</source>
        <translation> rows</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>CSVファイル (*.csv)|*.csv||</source>
        <translation>CSV files (*.csv)|*.csv||</translation>
    </message>
    <message>
        <location filename="../../ui/history_dlg.cpp"/>
        <source>履歴を書き出せませんでした: </source>
        <translation>The history could not be exported: </translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>…</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>信頼する認証局 (CA File)</source>
        <translation>Trusted CAs (CA File)</translation>
    </message>
    <message>
        <location filename="../../res/dialog_templates.cpp"/>
        <source>PEM ファイル。システムの認証局に加えて信頼</source>
        <translation>A PEM file, trusted besides the system CAs</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_tls.cpp"/>
        <source>証明書 (*.pem;*.crt)|*.pem;*.crt|すべてのﾌｧｲﾙ(*)|*||</source>
        <translation>Certificates (*.pem;*.crt)|*.pem;*.crt|All files(*)|*||</translation>
    </message>
    <message>
        <location filename="../../ui/advanced_dlg_tls.cpp"/>
        <source>信頼する認証局のファイルを読めません。
</source>
        <translation>The file of trusted CAs cannot be read.
</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_templates.cpp"/>
        <source>HTMLﾌｧｲﾙ(*.html;*.htm)|*.html;*.htm|すべてのﾌｧｲﾙ(*)|*||</source>
        <translation>HTML files(*.html;*.htm)|*.html;*.htm|All files(*)|*||</translation>
    </message>
    <message>
        <location filename="../../ui/main_dlg_templates.cpp"/>
        <source>ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ(*)|*||</source>
        <translation>Text files(*.txt)|*.txt|All files(*)|*||</translation>
    </message>
</context>
</TS>
