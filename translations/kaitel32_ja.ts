<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Kaitel32</name>
        <message>
            <source>File(&amp;F)</source>
            <translation>ファイル(&amp;F)</translation>
        </message>
        <message>
            <source>New(&amp;N)	Ctrl+N</source>
            <translation>新規(&amp;N)	Ctrl+N</translation>
        </message>
        <message>
            <source>Open(&amp;O)...	Ctrl+O</source>
            <translation>開く(&amp;O)...	Ctrl+O</translation>
        </message>
        <message>
            <source>Save(&amp;S)...	Ctrl+S</source>
            <translation>保存(&amp;S)...	Ctrl+S</translation>
        </message>
        <message>
            <source>Bitmap(&amp;B)...</source>
            <translation>タイル画像(&amp;B)...</translation>
        </message>
        <message>
            <source>BGM...	Ctrl+B</source>
            <translation>BGM...	Ctrl+B</translation>
        </message>
        <message>
            <source>Sound	Ctrl+M</source>
            <translation>効果音	Ctrl+M</translation>
        </message>
        <message>
            <source>Select Sound</source>
            <translation>効果音の選択</translation>
        </message>
        <message>
            <source>Exit(&amp;X)	Ctrl+X</source>
            <translation>終了(&amp;X)	Ctrl+X</translation>
        </message>
        <message>
            <source>Size(&amp;S)</source>
            <translation>サイズ(&amp;S)</translation>
        </message>
        <message>
            <source>Sheet Size(&amp;S)</source>
            <translation>盤面の大きさ(&amp;S)</translation>
        </message>
        <message>
            <source>Small(&amp;S)	(8x6)</source>
            <translation>小(&amp;S)	(8x6)</translation>
        </message>
        <message>
            <source>Normal(&amp;N)	(16x12)</source>
            <translation>中(&amp;N)	(16x12)</translation>
        </message>
        <message>
            <source>Large(&amp;L)	(24x18)</source>
            <translation>大(&amp;L)	(24x18)</translation>
        </message>
        <message>
            <source>Customize(&amp;C)</source>
            <translation>カスタム(&amp;C)</translation>
        </message>
        <message>
            <source>Cell Size(&amp;C)</source>
            <translation>コマの大きさ(&amp;C)</translation>
        </message>
        <message>
            <source>Normal	(32x32)</source>
            <translation>標準	(32x32)</translation>
        </message>
        <message>
            <source>Small	(16x16)</source>
            <translation>小	(16x16)</translation>
        </message>
        <message>
            <source>Very Small	(8x8)</source>
            <translation>極小	(8x8)</translation>
        </message>
        <message>
            <source>Micro	(4x4)</source>
            <translation>最小	(4x4)</translation>
        </message>
        <message>
            <source>Number(&amp;N)</source>
            <translation>コマの種類(&amp;N)</translation>
        </message>
        <message>
            <source>Command(&amp;C)</source>
            <translation>ゲーム(&amp;C)</translation>
        </message>
        <message>
            <source>Select Game(&amp;G)	Ctrl+G</source>
            <translation>ゲーム番号(&amp;G)...	Ctrl+G</translation>
        </message>
        <message>
            <source>Campaign(&amp;C)</source>
            <translation>キャンペーン(&amp;C)</translation>
        </message>
        <message>
            <source>Again(&amp;A)	Ctrl+A</source>
            <translation>最初から(&amp;A)	Ctrl+A</translation>
        </message>
        <message>
            <source>Undo(&amp;U)	Ctrl+U</source>
            <translation>元に戻す(&amp;U)	Ctrl+U</translation>
        </message>
        <message>
            <source>Redo(&amp;R)	Ctrl+R</source>
            <translation>やり直し(&amp;R)	Ctrl+R</translation>
        </message>
        <message>
            <source>Option(&amp;O)</source>
            <translation>オプション(&amp;O)</translation>
        </message>
        <message>
            <source>Tool Bar(&amp;T)</source>
            <translation>ツールバー(&amp;T)</translation>
        </message>
        <message>
            <source>Score Bar(&amp;S)</source>
            <translation>スコアバー(&amp;S)</translation>
        </message>
        <message>
            <source>Score Option</source>
            <translation>残りコマを減点</translation>
        </message>
        <message>
            <source>Bar Option</source>
            <translation>バーの自動表示</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Shift</source>
            <translation>Shiftキー</translation>
        </message>
        <message>
            <source>High Score(&amp;V)</source>
            <translation>記録(&amp;V)</translation>
        </message>
        <message>
            <source>Help(&amp;H)</source>
            <translation>ヘルプ(&amp;H)</translation>
        </message>
        <message>
            <source>Version(&amp;V)...</source>
            <translation>バージョン情報(&amp;V)...</translation>
        </message>
        <message>
            <source>High Score</source>
            <translation>ハイスコア</translation>
        </message>
        <message>
            <source>Again</source>
            <translation>最初から</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>元に戻す</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>やり直し</translation>
        </message>
        <message>
            <source>New</source>
            <translation>新規</translation>
        </message>
        <message>
            <source>クリアーできませんでした</source>
            <translation>クリアーできませんでした</translation>
        </message>
        <message>
            <source>Stage %d/%d クリアー 次のStageへ</source>
            <translation>ステージ %d/%d クリアー　次のステージへ</translation>
        </message>
        <message>
            <source>同じ面でやり直しますか？</source>
            <translation>同じ面でやり直しますか？</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>エラー</translation>
        </message>
        <message>
            <source>一時ファイルが作成できません</source>
            <translation>一時ファイルが作成できません</translation>
        </message>
        <message>
            <source>Save終了</source>
            <translation>保存しました</translation>
        </message>
        <message>
            <source>Saveできませんでした</source>
            <translation>保存できませんでした</translation>
        </message>
        <message>
            <source>不正なKTLファイルです</source>
            <translation>不正なKTLファイルです</translation>
        </message>
        <message>
            <source>正しいBitmapファイルがありません</source>
            <translation>正しいタイル画像ファイルがありません</translation>
        </message>
        <message>
            <source>MIDIファイルを再生できません</source>
            <translation>MIDIファイルを再生できません</translation>
        </message>
        <message>
            <source>改行を含むファイル名は使用できません</source>
            <translation>改行を含むファイル名は使用できません</translation>
        </message>
        <message>
            <source>Kaitel32</source>
            <translation>Kaitel32</translation>
        </message>
        <message>
            <source>Kaitel32-Error</source>
            <translation>Kaitel32 - エラー</translation>
        </message>
        <message>
            <source>Kaitel32-Record</source>
            <translation>Kaitel32 - 記録</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>残りコマ</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Kaitel32-Campaign Mode Record</source>
            <translation>Kaitel32 - キャンペーンの記録</translation>
        </message>
        <message>
            <source>High Score!  Input Your Name</source>
            <translation>ハイスコア！ 名前を入力してください</translation>
        </message>
        <message>
            <source>Rest Record!  Input Your Name</source>
            <translation>残りコマの記録！ 名前を入力してください</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Number</source>
            <translation>ゲーム番号</translation>
        </message>
        <message>
            <source>Spacial Numbers</source>
            <translation>登録した番号</translation>
        </message>
        <message>
            <source>数字登録</source>
            <translation>番号を登録</translation>
        </message>
        <message>
            <source>登録数字削除</source>
            <translation>登録を削除</translation>
        </message>
        <message>
            <source>登録数字コメント</source>
            <translation>番号のコメント</translation>
        </message>
        <message>
            <source>最大残りコマ数</source>
            <translation>最大残りコマ数</translation>
        </message>
        <message>
            <source>ステージ数</source>
            <translation>ステージ数</translation>
        </message>
        <message>
            <source>乱数のタネ</source>
            <translation>乱数のタネ</translation>
        </message>
        <message>
            <source>Kaitel32-Version情報</source>
            <translation>Kaitel32 - バージョン情報</translation>
        </message>
        <message>
            <source>Kaitel32 For Windows95</source>
            <translation>Kaitel32 For Windows95</translation>
        </message>
        <message>
            <source>Version 0.65</source>
            <translation>バージョン 0.65</translation>
        </message>
        <message>
            <source>Folder</source>
            <translation>フォルダー</translation>
        </message>
        <message>
            <source>Wave File</source>
            <translation>WAVEファイル</translation>
        </message>
        <message>
            <source>設定なし</source>
            <translation>設定なし</translation>
        </message>
        <message>
            <source>TEST</source>
            <translation>試聴</translation>
        </message>
        <message>
            <source>Change Folder</source>
            <translation>フォルダー変更</translation>
        </message>
        <message>
            <source>Kaitel32-Select Folder</source>
            <translation>Kaitel32 - フォルダーの選択</translation>
        </message>
        <message>
            <source>現在%d手です。%d手まで戻ります。</source>
            <translation>現在%d手です。%d手まで戻ります。</translation>
        </message>
        <message>
            <source>現在%d手です。%d手まで進めます</source>
            <translation>現在%d手です。%d手まで進めます。</translation>
        </message>
        <message>
            <source>現在%d手です。</source>
            <translation>現在%d手です。</translation>
        </message>
        <message>
            <source>KTL File</source>
            <translation>KTLファイル</translation>
        </message>
        <message>
            <source>KTL file</source>
            <translation>KTLファイル</translation>
        </message>
        <message>
            <source>Bitmap</source>
            <translation>タイル画像</translation>
        </message>
        <message>
            <source>Click</source>
            <translation>手</translation>
        </message>
        <message>
            <source>Clicks</source>
            <translation>手</translation>
        </message>
        <message>
            <source>Rest Record       - Campaign</source>
            <translation>残りコマの記録 - キャンペーン</translation>
        </message>
        <message>
            <source>Rest Record       - Matrix %s</source>
            <translation>残りコマの記録 - %s</translation>
        </message>
        <message>
            <source>High Score Record - Campaign</source>
            <translation>ハイスコアの記録 - キャンペーン</translation>
        </message>
        <message>
            <source>High Score Record - Matrix %s</source>
            <translation>ハイスコアの記録 - %s</translation>
        </message>
        <message>
            <source>Your Score %.0f  Rest %.2f</source>
            <translation>平均スコア %.0f　残りコマ %.2f</translation>
        </message>
        <message>
            <source>Stage No. %d/%d. 最大残りコマ数 %d. 乱数のタネ %d</source>
            <translation>ステージ %d/%d　最大残りコマ数 %d　乱数のタネ %d</translation>
        </message>
        <message>
            <source> 横 ｘ 縦 : %3d ｘ %3d </source>
            <translation> 横 ｘ 縦 : %3d ｘ %3d </translation>
        </message>
        <message>
            <source>MIDI File</source>
            <translation>MIDIファイル</translation>
        </message>
        <message>
            <source>Start           </source>
            <translation>開始</translation>
        </message>
        <message>
            <source>Click           </source>
            <translation>クリック</translation>
        </message>
        <message>
            <source>High Score      </source>
            <translation>ハイスコア</translation>
        </message>
        <message>
            <source>Score Check     </source>
            <translation>スコア確認</translation>
        </message>
        <message>
            <source>Campaign Clear  </source>
            <translation>ステージクリアー</translation>
        </message>
        <message>
            <source>Message         </source>
            <translation>メッセージ</translation>
        </message>
        <message>
            <source>Select          </source>
            <translation>選択</translation>
        </message>
        <message>
            <source>Disappear       </source>
            <translation>コマが消える</translation>
        </message>
        <message>
            <source>Kaitel32 Help</source>
            <translation>Kaitel32 ヘルプ</translation>
        </message>
        <message>
            <source>The help file cannot be found:</source>
            <translation>ヘルプファイルが見つかりません:</translation>
        </message>
    </context>
</TS>
