<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>Kaitel32</name>
        <message>
            <source>File(&amp;F)</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>New(&amp;N)	Ctrl+N</source>
            <translation>&amp;New	Ctrl+N</translation>
        </message>
        <message>
            <source>Open(&amp;O)...	Ctrl+O</source>
            <translation>&amp;Open...	Ctrl+O</translation>
        </message>
        <message>
            <source>Save(&amp;S)...	Ctrl+S</source>
            <translation>&amp;Save...	Ctrl+S</translation>
        </message>
        <message>
            <source>Bitmap(&amp;B)...</source>
            <translation>&amp;Bitmap...</translation>
        </message>
        <message>
            <source>BGM...	Ctrl+B</source>
            <translation>BGM...	Ctrl+B</translation>
        </message>
        <message>
            <source>Sound	Ctrl+M</source>
            <translation>Sound	Ctrl+M</translation>
        </message>
        <message>
            <source>Select Sound</source>
            <translation>Select Sound</translation>
        </message>
        <message>
            <source>Exit(&amp;X)	Ctrl+X</source>
            <translation>E&amp;xit	Ctrl+X</translation>
        </message>
        <message>
            <source>Size(&amp;S)</source>
            <translation>&amp;Size</translation>
        </message>
        <message>
            <source>Sheet Size(&amp;S)</source>
            <translation>&amp;Sheet Size</translation>
        </message>
        <message>
            <source>Small(&amp;S)	(8x6)</source>
            <translation>&amp;Small	(8x6)</translation>
        </message>
        <message>
            <source>Normal(&amp;N)	(16x12)</source>
            <translation>&amp;Normal	(16x12)</translation>
        </message>
        <message>
            <source>Large(&amp;L)	(24x18)</source>
            <translation>&amp;Large	(24x18)</translation>
        </message>
        <message>
            <source>Customize(&amp;C)</source>
            <translation>&amp;Customize</translation>
        </message>
        <message>
            <source>Cell Size(&amp;C)</source>
            <translation>&amp;Cell Size</translation>
        </message>
        <message>
            <source>Normal	(32x32)</source>
            <translation>Normal	(32x32)</translation>
        </message>
        <message>
            <source>Small	(16x16)</source>
            <translation>Small	(16x16)</translation>
        </message>
        <message>
            <source>Very Small	(8x8)</source>
            <translation>Very Small	(8x8)</translation>
        </message>
        <message>
            <source>Micro	(4x4)</source>
            <translation>Micro	(4x4)</translation>
        </message>
        <message>
            <source>Number(&amp;N)</source>
            <translation>&amp;Number</translation>
        </message>
        <message>
            <source>Command(&amp;C)</source>
            <translation>&amp;Command</translation>
        </message>
        <message>
            <source>Select Game(&amp;G)	Ctrl+G</source>
            <translation>Select &amp;Game...	Ctrl+G</translation>
        </message>
        <message>
            <source>Campaign(&amp;C)</source>
            <translation>&amp;Campaign</translation>
        </message>
        <message>
            <source>Again(&amp;A)	Ctrl+A</source>
            <translation>&amp;Again	Ctrl+A</translation>
        </message>
        <message>
            <source>Undo(&amp;U)	Ctrl+U</source>
            <translation>&amp;Undo	Ctrl+U</translation>
        </message>
        <message>
            <source>Redo(&amp;R)	Ctrl+R</source>
            <translation>&amp;Redo	Ctrl+R</translation>
        </message>
        <message>
            <source>Option(&amp;O)</source>
            <translation>&amp;Option</translation>
        </message>
        <message>
            <source>Tool Bar(&amp;T)</source>
            <translation>&amp;Tool Bar</translation>
        </message>
        <message>
            <source>Score Bar(&amp;S)</source>
            <translation>&amp;Score Bar</translation>
        </message>
        <message>
            <source>Score Option</source>
            <translation>Score Option</translation>
        </message>
        <message>
            <source>Bar Option</source>
            <translation>Bar Option</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>Auto</translation>
        </message>
        <message>
            <source>Shift</source>
            <translation>Shift</translation>
        </message>
        <message>
            <source>High Score(&amp;V)</source>
            <translation>High Score(&amp;V)</translation>
        </message>
        <message>
            <source>Help(&amp;H)</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>Version(&amp;V)...</source>
            <translation>&amp;Version...</translation>
        </message>
        <message>
            <source>High Score</source>
            <translation>High Score</translation>
        </message>
        <message>
            <source>Again</source>
            <translation>Again</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>New</source>
            <translation>New</translation>
        </message>
        <message>
            <source>クリアーできませんでした</source>
            <translation>The stage was not cleared.</translation>
        </message>
        <message>
            <source>Stage %d/%d クリアー 次のStageへ</source>
            <translation>Stage %d/%d cleared. On to the next stage.</translation>
        </message>
        <message>
            <source>同じ面でやり直しますか？</source>
            <translation>Play the same sheet again?</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>一時ファイルが作成できません</source>
            <translation>Cannot create a temporary file.</translation>
        </message>
        <message>
            <source>Save終了</source>
            <translation>The game is saved.</translation>
        </message>
        <message>
            <source>Saveできませんでした</source>
            <translation>The game could not be saved.</translation>
        </message>
        <message>
            <source>不正なKTLファイルです</source>
            <translation>This is not a valid KTL file.</translation>
        </message>
        <message>
            <source>正しいBitmapファイルがありません</source>
            <translation>No valid tile bitmap was found.</translation>
        </message>
        <message>
            <source>MIDIファイルを再生できません</source>
            <translation>Cannot play the MIDI file.</translation>
        </message>
        <message>
            <source>改行を含むファイル名は使用できません</source>
            <translation>File names with line breaks cannot be used.</translation>
        </message>
        <message>
            <source>Kaitel32</source>
            <translation>Kaitel32</translation>
        </message>
        <message>
            <source>Kaitel32-Error</source>
            <translation>Kaitel32 - Error</translation>
        </message>
        <message>
            <source>Kaitel32-Record</source>
            <translation>Kaitel32 - Record</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Rest</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Kaitel32-Campaign Mode Record</source>
            <translation>Kaitel32 - Campaign Mode Record</translation>
        </message>
        <message>
            <source>High Score!  Input Your Name</source>
            <translation>High score! Enter your name:</translation>
        </message>
        <message>
            <source>Rest Record!  Input Your Name</source>
            <translation>Rest record! Enter your name:</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Number</source>
            <translation>Game number</translation>
        </message>
        <message>
            <source>Spacial Numbers</source>
            <translation>Special numbers</translation>
        </message>
        <message>
            <source>数字登録</source>
            <translation>Save Number</translation>
        </message>
        <message>
            <source>登録数字削除</source>
            <translation>Delete Number</translation>
        </message>
        <message>
            <source>登録数字コメント</source>
            <translation>Comment on the Number</translation>
        </message>
        <message>
            <source>最大残りコマ数</source>
            <translation>Most tiles left</translation>
        </message>
        <message>
            <source>ステージ数</source>
            <translation>Stages</translation>
        </message>
        <message>
            <source>乱数のタネ</source>
            <translation>Seed</translation>
        </message>
        <message>
            <source>Kaitel32-Version情報</source>
            <translation>Kaitel32 - Version</translation>
        </message>
        <message>
            <source>Kaitel32 For Windows95</source>
            <translation>Kaitel32 For Windows95</translation>
        </message>
        <message>
            <source>Version 0.65</source>
            <translation>Version 0.65</translation>
        </message>
        <message>
            <source>Folder</source>
            <translation>Folder</translation>
        </message>
        <message>
            <source>Wave File</source>
            <translation>Wave File</translation>
        </message>
        <message>
            <source>設定なし</source>
            <translation>None</translation>
        </message>
        <message>
            <source>TEST</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>Change Folder</source>
            <translation>Change Folder</translation>
        </message>
        <message>
            <source>Kaitel32-Select Folder</source>
            <translation>Kaitel32 - Select Folder</translation>
        </message>
        <message>
            <source>現在%d手です。%d手まで戻ります。</source>
            <translation>At move %d. Back to move %d.</translation>
        </message>
        <message>
            <source>現在%d手です。%d手まで進めます</source>
            <translation>At move %d. Forward to move %d.</translation>
        </message>
        <message>
            <source>現在%d手です。</source>
            <translation>At move %d.</translation>
        </message>
        <message>
            <source>KTL File</source>
            <translation>KTL File</translation>
        </message>
        <message>
            <source>KTL file</source>
            <translation>KTL file</translation>
        </message>
        <message>
            <source>Bitmap</source>
            <translation>Bitmap</translation>
        </message>
        <message>
            <source>Click</source>
            <translation>Click</translation>
        </message>
        <message>
            <source>Clicks</source>
            <translation>Clicks</translation>
        </message>
        <message>
            <source>Rest Record       - Campaign</source>
            <translation>Rest Record - Campaign</translation>
        </message>
        <message>
            <source>Rest Record       - Matrix %s</source>
            <translation>Rest Record - Matrix %s</translation>
        </message>
        <message>
            <source>High Score Record - Campaign</source>
            <translation>High Score Record - Campaign</translation>
        </message>
        <message>
            <source>High Score Record - Matrix %s</source>
            <translation>High Score Record - Matrix %s</translation>
        </message>
        <message>
            <source>Your Score %.0f  Rest %.2f</source>
            <translation>Average score %.0f, tiles left %.2f</translation>
        </message>
        <message>
            <source>Stage No. %d/%d. 最大残りコマ数 %d. 乱数のタネ %d</source>
            <translation>Stage %d/%d. Most tiles left %d. Seed %d.</translation>
        </message>
        <message>
            <source> 横 ｘ 縦 : %3d ｘ %3d </source>
            <translation> Columns x rows: %3d x %3d </translation>
        </message>
        <message>
            <source>MIDI File</source>
            <translation>MIDI File</translation>
        </message>
        <message>
            <source>Start           </source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Click           </source>
            <translation>Click</translation>
        </message>
        <message>
            <source>High Score      </source>
            <translation>High Score</translation>
        </message>
        <message>
            <source>Score Check     </source>
            <translation>Score Check</translation>
        </message>
        <message>
            <source>Campaign Clear  </source>
            <translation>Campaign Clear</translation>
        </message>
        <message>
            <source>Message         </source>
            <translation>Message</translation>
        </message>
        <message>
            <source>Select          </source>
            <translation>Select</translation>
        </message>
        <message>
            <source>Disappear       </source>
            <translation>Disappear</translation>
        </message>
        <message>
            <source>Kaitel32 Help</source>
            <translation>Kaitel32 Help</translation>
        </message>
        <message>
            <source>The help file cannot be found:</source>
            <translation>The help file cannot be found:</translation>
        </message>
    </context>
</TS>
