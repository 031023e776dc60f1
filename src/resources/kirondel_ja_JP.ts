<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>CrystalTableModel</name>
    <message>
        <source>This figure cannot be computed: it is infinite or not a number.</source>
        <translation>この値は計算できません: 無限大か数値ではありません。</translation>
    </message>
    <message>
        <source>Angle [deg]</source>
        <translation>角度[deg]</translation>
    </message>
    <message>
        <source>Beam W.</source>
        <translation>ビーム幅</translation>
    </message>
    <message>
        <source>Energy[eV]</source>
        <translation>エネルギー[eV]</translation>
    </message>
    <message>
        <source>In Beam C.</source>
        <translation>入射高</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>Pos. X</source>
        <translation>位置(X)</translation>
    </message>
    <message>
        <source>Pos. Y</source>
        <translation>位置(Y)</translation>
    </message>
    <message>
        <source>Bandwidth [eV]</source>
        <translation>帯域幅 [eV]</translation>
    </message>
    <message>
        <source>No Bragg angle: with d = %1 Å no energy below %2 eV is reflected.</source>
        <translation>ブラッグ角がありません: d = %1 Å では %2 eV 未満のエネルギーは反射されません。</translation>
    </message>
    <message>
        <source>The height at which the incident beam meets the crystal&apos;s centre.</source>
        <translation>入射ビームが結晶の中心に当たる高さ。</translation>
    </message>
    <message>
        <source>Reflectivity [%]</source>
        <translation>反射率 [%]</translation>
    </message>
</context>
<context>
    <name>CrystalTable</name>
    <message>
        <source>No</source>
        <translation>番号</translation>
    </message>
</context>
<context>
    <name>Body</name>
    <message>
        <source>      Current::</source>
        <translation>カーソル位置 : </translation>
    </message>
    <message>
        <source>(0 0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(0, 0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avr. Cross Points::</source>
        <translation>集光点 : </translation>
    </message>
    <message>
        <source>Avr. Img Point::</source>
        <translation>結像点 : </translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>コメント : </translation>
    </message>
    <message>
        <source>Crystals</source>
        <translation>結晶周辺</translation>
    </message>
    <message>
        <source>Focus Point</source>
        <translation>焦点周辺</translation>
    </message>
    <message>
        <source>Imaging Point</source>
        <translation>結像面周辺</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>ロード</translation>
    </message>
    <message>
        <source>Meas. Length::</source>
        <translation>計測距離 : </translation>
    </message>
    <message>
        <source>Kirondel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rest CPs</source>
        <translation>焦点軌跡リセット</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>セーブ</translation>
    </message>
    <message>
        <source>Scale Reset</source>
        <translation>スケールリセット</translation>
    </message>
    <message>
        <source>Show Graph</source>
        <translation>グラフ表示</translation>
    </message>
    <message>
        <source>Square Grid</source>
        <translation>グリッド正方化</translation>
    </message>
    <message>
        <source>Edit Comment</source>
        <translation>コメントの編集</translation>
    </message>
    <message>
        <source>Load %1</source>
        <translation>%1 の読み込み</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends without its Comment line, so it may be cut short. What it holds up to its last line was loaded.
Last line read: %2</source>
        <translation type="vanished">「%1」はコメント行で終わっていないため、途中で切れている可能性があります。最後の行までの内容を読み込みました。
最後に読んだ行: %2</translation>
    </message>
    <message>
        <source>Energy Coverage</source>
        <translation>エネルギー範囲</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>グラフ</translation>
    </message>
    <message>
        <source>Crystals with no Bragg angle: %1</source>
        <translation>ブラッグ角のない結晶: %1</translation>
    </message>
    <message>
        <source>Shows the five plot windows in front, none minimised.</source>
        <translation>5つのグラフ窓を最小化を解いて前面に表示します。</translation>
    </message>
    <message>
        <source>Starts the trails of the focus and of the imaging point anew from where they are.</source>
        <translation>焦点と結像点の軌跡を現在の位置から始め直します。</translation>
    </message>
    <message>
        <source>Gives every plot window the same scale across and up.</source>
        <translation>すべてのグラフ窓で縦と横の縮尺をそろえます。</translation>
    </message>
    <message>
        <source>Shows every plot window&apos;s own view of the whole scene again.</source>
        <translation>すべてのグラフ窓を全体が見える元の表示に戻します。</translation>
    </message>
    <message>
        <source>Saves the layout to its file, or asks for one (Ctrl+S).</source>
        <translation>配置をそのファイルに保存します。ファイルがなければ名前を尋ねます (Ctrl+S)。</translation>
    </message>
    <message>
        <source>Loads a layout file (Ctrl+O).</source>
        <translation>配置ファイルを読み込みます (Ctrl+O)。</translation>
    </message>
</context>
<context>
    <name>CAlign</name>
    <message>
        <source>-15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation>タイプとは</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>Num of C.</source>
        <translation>結晶数</translation>
    </message>
    <message>
        <source>Rotate All</source>
        <translation>全体回転</translation>
    </message>
    <message>
        <source>Setup Type ::</source>
        <translation>配置タイプ</translation>
    </message>
    <message>
        <source>Start. Energy</source>
        <translation>エネルギー(起点)</translation>
    </message>
    <message>
        <source>Type 1</source>
        <translation>タイプ1</translation>
    </message>
    <message>
        <source>Type 2</source>
        <translation>タイプ2</translation>
    </message>
    <message>
        <source>Type 3</source>
        <translation>タイプ3</translation>
    </message>
    <message>
        <source>Type 4</source>
        <translation>タイプ4</translation>
    </message>
    <message>
        <source>Type 5</source>
        <translation>タイプ5</translation>
    </message>
    <message>
        <source>Type 6</source>
        <translation>タイプ6</translation>
    </message>
    <message>
        <source>Type 7</source>
        <translation>タイプ7</translation>
    </message>
    <message>
        <source>[deg]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[eV]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[eV]  dE</source>
        <translation>[eV]   ΔE</translation>
    </message>
    <message>
        <source>dX</source>
        <translation>間隔(X)</translation>
    </message>
    <message>
        <source>dY</source>
        <translation>間隔(Y)</translation>
    </message>
    <message>
        <source>Setup Types</source>
        <translation>配置タイプ</translation>
    </message>
    <message>
        <source>:typeHelp_en.txt</source>
        <translation>:typeHelp.txt</translation>
    </message>
    <message>
        <source>The number of crystals, from 1 to %1: a number outside is corrected to the number built.</source>
        <translation>結晶の数 (1〜%1)。範囲外の数は実際に作られた数に直されます。</translation>
    </message>
    <message>
        <source>“%1” was not taken: type the number of crystals without group separators, as %2. The layout keeps its %3 crystals.</source>
        <translation>「%1」は受け付けませんでした: 結晶の数は桁区切りを付けずに %2 のように入力してください。配置は %3 個の結晶のままです。</translation>
    </message>
</context>
<context>
    <name>CoveragePlot</name>
    <message>
        <source>%1 eV: no crystal reflects</source>
        <translation>%1 eV: 反射する結晶なし</translation>
    </message>
    <message>
        <source>%1 eV: crystal %2 reflects %3 %</source>
        <translation>%1 eV: 結晶 %2 の反射率 %3 %</translation>
    </message>
    <message>
        <source>Energy [eV]</source>
        <translation>エネルギー [eV]</translation>
    </message>
    <message>
        <source>Reflectivity</source>
        <translation>反射率</translation>
    </message>
    <message>
        <source>each crystal&apos;s reflectivity</source>
        <translation>各結晶の反射率</translation>
    </message>
    <message>
        <source>envelope: the best crystal</source>
        <translation>包絡線: 最もよく反射する結晶</translation>
    </message>
    <message>
        <source>harmonics of crystal 1</source>
        <translation>結晶 1 の高次光</translation>
    </message>
</context>
<context>
    <name>CrystalPresets</name>
    <message>
        <source>α-Quartz</source>
        <translation>α-石英</translation>
    </message>
    <message>
        <source>Graphite (HOPG)</source>
        <translation>グラファイト (HOPG)</translation>
    </message>
    <message>
        <source>Muscovite</source>
        <translation>白雲母</translation>
    </message>
    <message>
        <source>Beryl</source>
        <translation>緑柱石</translation>
    </message>
    <message>
        <source>Sapphire</source>
        <translation>サファイア</translation>
    </message>
</context>
<context>
    <name>CrystalTableCsv</name>
    <message>
        <source>Can&apos;t write &quot;%1&quot;: %2</source>
        <translation type="vanished">&quot;%1&quot; を書き込めません: %2</translation>
    </message>
</context>
<context>
    <name>FieldColour</name>
    <message>
        <source>“%1” is not a number: it was read as 0.</source>
        <translation>「%1」は数値ではないため、0 として読みました。</translation>
    </message>
</context>
<context>
    <name>LayoutDocument</name>
    <message>
        <source>In &quot;%1&quot;:</source>
        <translation>「%1」では:</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>The layout has changes that are not saved.</source>
        <translation>配置に保存されていない変更があります。</translation>
    </message>
    <message>
        <source>Save them before closing?</source>
        <translation>閉じる前に保存しますか?</translation>
    </message>
    <message>
        <source>Configuration File (*.cfg)</source>
        <translation>設定ファイル (*.cfg)</translation>
    </message>
    <message>
        <source>Any File (* *.*)</source>
        <translation>全てのファイル (* *.*)</translation>
    </message>
    <message>
        <source>%1 is not a Kirondel layout.</source>
        <translation>%1 は Kirondel の配置ファイルではありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends without its Comment line, so it may be cut short. What it holds up to its last line was loaded.
Last line read: %2</source>
        <translation type="unfinished">「%1」はコメント行で終わっていないため、途中で切れている可能性があります。最後の行までの内容を読み込みました。
最後に読んだ行: %2</translation>
    </message>
    <message>
        <source>Make it the current file, which Save replaces?</source>
        <translation>このファイルを現在のファイルにしますか? 保存すると置き換えられます。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has been deleted or moved since it was opened or last saved.</source>
        <translation>&quot;%1&quot; は開いた後または最後に保存した後に削除されたか移動されました。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; changed on disk since it was opened or last saved.</source>
        <translation>&quot;%1&quot; は開いた後または最後に保存した後にディスク上で変更されました。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was cut short when it was loaded.</source>
        <translation>&quot;%1&quot; は読み込んだ時点で途中で切れていました。</translation>
    </message>
    <message>
        <source>Overwrite it with this layout, or save the layout under another name?</source>
        <translation>この配置で上書きしますか、それとも別の名前で保存しますか?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>上書き</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>名前を付けて保存…</translation>
    </message>
</context>
<context>
    <name>LayoutFileIO</name>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: %2. The previous file is unchanged.</source>
        <translation type="vanished">「%1」を保存できません: %2。以前のファイルは変更されていません。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: %2.</source>
        <translation type="vanished">「%1」を保存できません: %2。</translation>
    </message>
    <message>
        <source>Can&apos;t open &quot;%1&quot; to load: %2</source>
        <translation>「%1」を開いて読み込めません: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>Can&apos;t load &quot;%1&quot;: reading it would block.</source>
        <translation>「%1」を読み込めません: 読み込みが止まったまま進みません。</translation>
    </message>
    <message>
        <source>Can&apos;t load &quot;%1&quot;: %2</source>
        <translation>「%1」を読み込めません: %2</translation>
    </message>
    <message>
        <source>Can&apos;t load &quot;%1&quot;: it is larger than %2 MiB, or never ends; a layout is far smaller.</source>
        <translation>「%1」を読み込めません: %2 MiB より大きいか、終わりがありません。配置ファイルはもっと小さいはずです。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: it is not a regular file.</source>
        <translation type="vanished">「%1」を保存できません: 通常のファイルではありません。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: the file is read-only.</source>
        <translation type="vanished">「%1」を保存できません: 読み取り専用のファイルです。</translation>
    </message>
</context>
<context>
    <name>LayoutHistory</name>
    <message>
        <source>Edit Crystal %1</source>
        <translation>結晶 %1 の編集</translation>
    </message>
    <message>
        <source>Retrace</source>
        <translation>再計算</translation>
    </message>
    <message>
        <source>Change Crystal</source>
        <translation>分光結晶の変更</translation>
    </message>
    <message>
        <source>Setup Type %1</source>
        <translation>配置タイプ %1</translation>
    </message>
    <message>
        <source>Rotate All</source>
        <translation>全体回転</translation>
    </message>
    <message>
        <source>Change Parameters</source>
        <translation>パラメータの変更</translation>
    </message>
    <message>
        <source>Reset Trails</source>
        <translation>軌跡のリセット</translation>
    </message>
</context>
<context>
    <name>MCrystal</name>
    <message>
        <source>The spacing cannot be computed from these indices and this lattice constant: it is infinite or not a number.</source>
        <translation>この面指数と格子定数からは面間隔を計算できません: 無限大か数値ではありません。</translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3.15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation>面指数</translation>
    </message>
    <message>
        <source>Lattice C.</source>
        <translation>格子定数</translation>
    </message>
    <message>
        <source>Monochro. Crystal:  </source>
        <translation>分光結晶</translation>
    </message>
    <message>
        <source>d</source>
        <translation>面間隔</translation>
    </message>
    <message>
        <source>The spacing d of the reflecting planes (h k l), in Å, from the crystal&apos;s cell: a / √(h² + k² + l²) for a cubic one.</source>
        <translation>反射面 (h k l) の面間隔 d [Å]。結晶の単位胞から求めます。立方晶では a / √(h² + k² + l²)。</translation>
    </message>
    <message>
        <source>&amp;Polarisation</source>
        <translation>偏光(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Mosaic [°]</source>
        <translation>モザイク幅 [°](&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Thickness [µm]</source>
        <translation>厚さ [µm](&amp;T)</translation>
    </message>
    <message>
        <source>σ</source>
        <translation>σ</translation>
    </message>
    <message>
        <source>π</source>
        <translation>π</translation>
    </message>
    <message>
        <source>unpolarised</source>
        <translation>無偏光</translation>
    </message>
    <message>
        <source>The polarisation of the incident beam: σ (the electric field normal to the plane of reflection), π (in it), or unpolarised, as from an X-ray tube: the mean of the σ and π curves.</source>
        <translation>入射ビームの偏光: σ (電場が反射面に垂直)、π (反射面内)、または X 線管のような無偏光 (σ と π の曲線の平均)。</translation>
    </message>
    <message>
        <source>The mosaic spread of the crystal&apos;s blocks: the FWHM of their orientations in degrees, about 0.4 for HOPG and 0.1 for HAPG; 0 for a perfect crystal; at most %1.</source>
        <translation>結晶ブロックのモザイク幅: 方位分布の半値全幅 [°]。HOPG で約 0.4、HAPG で約 0.1、完全結晶は 0。最大 %1。</translation>
    </message>
    <message>
        <source>The thickness of the crystal in µm; 0 for a semi-infinite crystal.</source>
        <translation>結晶の厚さ [µm]。0 は半無限結晶。</translation>
    </message>
    <message>
        <source>Edit Polarisation</source>
        <translation>偏光の変更</translation>
    </message>
    <message>
        <source>Edit Mosaic</source>
        <translation>モザイク幅の変更</translation>
    </message>
    <message>
        <source>Edit Thickness</source>
        <translation>厚さの変更</translation>
    </message>
    <message>
        <source>&amp;Block [µm]</source>
        <translation>ブロック [µm](&amp;B)</translation>
    </message>
    <message>
        <source>The thickness of the mosaic crystal&apos;s perfect blocks in µm, each reflecting with the dynamical curve of a plate that thick; 0 for blocks as thick as the crystal, which at a spread tending to 0 make the perfect crystal.</source>
        <translation>モザイク結晶の完全結晶ブロックの厚さ [µm]。各ブロックはその厚さの板の動力学的曲線で反射する。0 は結晶と同じ厚さのブロックで、モザイク幅を 0 に近づけると完全結晶になる。</translation>
    </message>
    <message>
        <source>A mosaic spread above %1° lies outside the model of small tilts about one Bragg angle: no curve is worked out.</source>
        <translation>%1° を超えるモザイク幅は、一つのブラッグ角のまわりの小さな傾きというモデルの範囲外です: 曲線は計算しません。</translation>
    </message>
    <message>
        <source>Edit Block</source>
        <translation>ブロック厚さの変更</translation>
    </message>
</context>
<context>
    <name>PlotWindowsMenu</name>
    <message>
        <source>Show &amp;All</source>
        <translation>すべて表示(&amp;A)</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message numerus="yes">
        <source>Exporting %n picture(s)…</source>
        <translation>
            <numerusform>%n 枚の図を書き出しています…</numerusform>
        </translation>
    </message>
    <message>
        <source>About Kirondel</source>
        <translation>Kirondel について</translation>
    </message>
    <message>
        <source>CSV File (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <source>Any File (* *.*)</source>
        <translation>全てのファイル (* *.*)</translation>
    </message>
    <message>
        <source>Kirondel %1
Design of the analyser crystals of an energy-dispersive X-ray spectrometer.

</source>
        <translation>Kirondel %1
エネルギー分散型X線分光器の分光結晶の設計ツール。

</translation>
    </message>
    <message>
        <source>Lattice constants (Angstrom):</source>
        <translation>格子定数 (Å):</translation>
    </message>
    <message>
        <source>hc = %1 eV Angstrom</source>
        <translation>hc = %1 eV Å</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Load…</source>
        <translation>ロード(&amp;L)…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近使ったファイル(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>セーブ(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As…</source>
        <translation>名前を付けてセーブ(&amp;A)…</translation>
    </message>
    <message>
        <source>Export &amp;Plots…</source>
        <translation>グラフを書き出す(&amp;P)…</translation>
    </message>
    <message>
        <source>Export Crystal &amp;Table…</source>
        <translation>結晶の表を書き出す(&amp;T)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Setup Types</source>
        <translation>配置タイプ(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;About Kirondel</source>
        <translation>Kirondel について(&amp;A)</translation>
    </message>
    <message>
        <source>Export Plots</source>
        <translation>グラフの書き出し</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of this export already exist in &quot;%1&quot;.</source>
        <translation>
            <numerusform>この書き出しのファイルのうち %n 個が「%1」に既にあります。</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace them?</source>
        <translation>置き換えますか?</translation>
    </message>
    <message>
        <source>&amp;Copy Crystal Rows</source>
        <translation>結晶の行をコピー(&amp;C)</translation>
    </message>
    <message>
        <source>Export Crystal Table</source>
        <translation>結晶表のエクスポート</translation>
    </message>
    <message>
        <source>%1 (a = %2 Å)</source>
        <translation>%1 (a = %2 Å)</translation>
    </message>
    <message>
        <source>%1 · %2 (%3 %4 %5) · %6, mosaic %7°, thickness %8 µm</source>
        <translation>%1 · %2 (%3 %4 %5) · %6、モザイク %7°、厚さ %8 µm</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>&amp;Keys and Mouse</source>
        <translation>キーとマウス(&amp;K)</translation>
    </message>
</context>
<context>
    <name>PhysicsText</name>
    <message>
        <source>No reflection: (0 0 0) or no reflection chosen.</source>
        <translation>反射なし: (0 0 0) か、反射が選ばれていません。</translation>
    </message>
    <message>
        <source>xraylib&apos;s crystal list lacks this crystal.</source>
        <translation>xraylib の結晶リストにこの結晶がありません。</translation>
    </message>
    <message>
        <source>The lattice constant gives no cell of positive size.</source>
        <translation>この格子定数では正の大きさの単位胞になりません。</translation>
    </message>
    <message>
        <source>The energy is not a positive number.</source>
        <translation>エネルギーが正の数ではありません。</translation>
    </message>
    <message>
        <source>The wavelength exceeds 2 d: no Bragg reflection.</source>
        <translation>波長が 2d を超えています: ブラッグ反射はありません。</translation>
    </message>
    <message>
        <source>xraylib has no scattering factors at this energy.</source>
        <translation type="vanished">このエネルギーでは xraylib に散乱因子がありません。</translation>
    </message>
    <message>
        <source>No scattering factors at this energy in the tables.</source>
        <translation>このエネルギーでは表に散乱因子がありません。</translation>
    </message>
    <message>
        <source>Near the %1 %2 edge, %3 eV: figures uncertain.</source>
        <translation>%1 の %2 吸収端 (%3 eV) に近いため、数値は不確かです。</translation>
    </message>
    <message>
        <source>Exact backscattering (90°): no deviation from it can be told.</source>
        <translation>厳密な背面反射 (90°): そこからのずれを表せません。</translation>
    </message>
    <message>
        <source>Not available: %1</source>
        <translation>値なし: %1</translation>
    </message>
    <message>
        <source>Darwin width %1 µrad (%2 arcsec)
|F_H| / |F_0| = %3
Refraction shift %4 eV</source>
        <translation>ダーウィン幅 %1 µrad (%2 秒角)
|F_H| / |F_0| = %3
屈折によるシフト %4 eV</translation>
    </message>
    <message>
        <source>Coverage: %1</source>
        <translation>カバー率: %1</translation>
    </message>
    <message>
        <source>Coverage: %1 %, widest gap %2 eV</source>
        <translation>カバー率: %1 %、最大の隙間 %2 eV</translation>
    </message>
    <message>
        <source>Coverage: %1 %, no gap</source>
        <translation>カバー率: %1 %、隙間なし</translation>
    </message>
    <message>
        <source>σ</source>
        <translation>σ</translation>
    </message>
    <message>
        <source>π</source>
        <translation>π</translation>
    </message>
    <message>
        <source>unpolarised</source>
        <translation>無偏光</translation>
    </message>
    <message>
        <source>FWHM (%1) %2 µrad (%3 arcsec)</source>
        <translation>半値全幅 (%1) %2 µrad (%3 秒角)</translation>
    </message>
    <message>
        <source>No reflection for %1 polarisation.</source>
        <translation>%1 偏光では反射しません。</translation>
    </message>
    <message>
        <source>Darwin width ω_D %1 µrad</source>
        <translation>ダーウィン幅 ω_D %1 µrad</translation>
    </message>
    <message>
        <source>|F_H| / |F_0| = %1</source>
        <translation>|F_H| / |F_0| = %1</translation>
    </message>
    <message>
        <source>Integrated reflectivity R_int %1 µrad</source>
        <translation>積分反射率 R_int %1 µrad</translation>
    </message>
    <message>
        <source>Peak reflectivity σ %1 %, π %2 %</source>
        <translation>ピーク反射率 σ %1 %、π %2 %</translation>
    </message>
    <message>
        <source>Refraction shift %1 µrad, %2 eV</source>
        <translation>屈折によるシフト %1 µrad、%2 eV</translation>
    </message>
    <message>
        <source>Extinction length (σ) %1 µm, absorption depth %2 µm</source>
        <translation>消衰距離 (σ) %1 µm、吸収深さ %2 µm</translation>
    </message>
    <message>
        <source>A mosaic spread above %1° lies outside the model: no curve.</source>
        <translation>%1° を超えるモザイク幅はモデルの範囲外です: 曲線はありません。</translation>
    </message>
    <message>
        <source>The curve&apos;s centre lies beyond 90° (exact backscattering): its figures in angle are one-sided, up to 90°.</source>
        <translation>曲線の中心は 90° (厳密な背面反射) の先にあります: 角度での値は 90° までの片側だけです。</translation>
    </message>
    <message>
        <source>beyond 90°</source>
        <translation>90° の先</translation>
    </message>
    <message>
        <source>Extinction length (σ) %1 µm, attenuation depth %2 µm (photoabsorption, Compton and Rayleigh scattering)</source>
        <translation>消衰距離 (σ) %1 µm、減衰深さ %2 µm (光電吸収、コンプトン散乱、レイリー散乱)</translation>
    </message>
    <message>
        <source>Mosaic spread %1°: secondary extinction length (σ) %2 µm</source>
        <translation>モザイク幅 %1°: 二次消衰距離 (σ) %2 µm</translation>
    </message>
    <message>
        <source>%1, mean reflectivity %2 %</source>
        <translation>%1、平均反射率 %2 %</translation>
    </message>
</context>
<context>
    <name>PlotExport</name>
    <message>
        <source>Can&apos;t make &quot;%1&quot;: %2.</source>
        <translation>「%1」を作れません: %2。</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>図のためのメモリが足りません</translation>
    </message>
    <message>
        <source>the picture cannot be painted</source>
        <translation>図を描けません</translation>
    </message>
    <message>
        <source>the drawing cannot be started</source>
        <translation>図の描画を始められません</translation>
    </message>
    <message>
        <source>the drawing cannot be finished</source>
        <translation>図の描画を終えられません</translation>
    </message>
    <message>
        <source>Can&apos;t write &quot;%1&quot;.</source>
        <translation type="vanished">&quot;%1&quot; を書き込めません。</translation>
    </message>
    <message>
        <source>No picture was exported.</source>
        <translation>画像は一つもエクスポートされませんでした。</translation>
    </message>
    <message>
        <source>No picture was exported; these files are kept as they were: %1.</source>
        <translation>画像は一つもエクスポートされませんでした。次のファイルは元のままです: %1。</translation>
    </message>
    <message>
        <source>Written before it: %1.</source>
        <translation>それより前に書き込まれたファイル: %1。</translation>
    </message>
    <message>
        <source>Kept as they were: %1.</source>
        <translation>元のままのファイル: %1。</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>No Recent Files</source>
        <translation>最近使ったファイルはありません</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>一覧を消去(&amp;C)</translation>
    </message>
</context>
<context>
    <name>Reflections</name>
    <message>
        <source>(0 0 0) is no reflection: there are no reflecting planes.</source>
        <translation>(0 0 0) は反射ではありません: 反射面がありません。</translation>
    </message>
    <message>
        <source>(weak)</source>
        <translation>(弱)</translation>
    </message>
    <message>
        <source>Harmonics at this angle:</source>
        <translation>この角度で反射する高次光:</translation>
    </message>
    <message>
        <source>No harmonics pass (n = 2 to 5).</source>
        <translation>高次光 (n = 2〜5) は反射しません。</translation>
    </message>
    <message>
        <source>Weak reflection: |F_H| / |F_0| = %1 (below 0.1): the waves scattered by the atoms of the cell largely cancel.</source>
        <translation>弱い反射: |F_H| / |F_0| = %1 (0.1 未満)。単位胞の原子が散乱する波がほぼ打ち消し合います。</translation>
    </message>
    <message>
        <source>Forbidden reflection: |F_H| / |F_0| = %1 (below 1e-6): the waves scattered by the atoms of the cell cancel.</source>
        <translation>禁制反射: |F_H| / |F_0| = %1 (1e-6 未満)。単位胞の原子が散乱する波が打ち消し合います。</translation>
    </message>
    <message>
        <source>Structure factors from the form factors f0 at sin θ / λ = 1 / 2d with each kind&apos;s Debye–Waller factor, as the curves take them, without the anomalous terms.</source>
        <translation>構造因子は sin θ / λ = 1 / 2d での原子形状因子 f0 と原子の種類ごとのデバイ–ワラー因子から曲線と同じく求め、異常散乱項は含みません。</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: %2. The previous file is unchanged.</source>
        <translation>「%1」を保存できません: %2。以前のファイルは変更されていません。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: %2.</source>
        <translation>「%1」を保存できません: %2。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: it is not a regular file.</source>
        <translation>「%1」を保存できません: 通常のファイルではありません。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: the file is read-only.</source>
        <translation>「%1」を保存できません: 読み取り専用のファイルです。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: another file took its place while it was being saved; that file is unchanged.</source>
        <translation>「%1」を保存できません: 保存中に別のファイルがその場所に置かれました。そのファイルは変更されていません。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: %2, and writing its previous content back failed too: %3. The file may now hold parts of both; the complete new file is kept as &quot;%4&quot;.</source>
        <translation>「%1」を保存できません: %2。以前の内容を書き戻すこともできませんでした: %3。ファイルには新旧の内容が混ざっているおそれがあります。新しい内容の完全な写しを「%4」に残しました。</translation>
    </message>
    <message>
        <source>Can&apos;t save &quot;%1&quot;: %2. The file may not hold all of the new content; the complete new file is kept as &quot;%3&quot;.</source>
        <translation>「%1」を保存できません: %2。ファイルに新しい内容がすべて書き込まれていないおそれがあります。新しい内容の完全な写しを「%3」に残しました。</translation>
    </message>
    <message>
        <source>Can't save: nothing was prepared.</source>
        <translation>保存できません: 何も準備されていません。</translation>
    </message>
</context>
<context>
    <name>FluxTable</name>
    <message>
        <source>Line %1 is not two numbers (energy in eV, flux): &quot;%2&quot;</source>
        <translation>%1 行目が 2 つの数値(エネルギー eV、フラックス)ではありません: 「%2」</translation>
    </message>
    <message>
        <source>Line %1: the energy %2 eV does not increase on the line before</source>
        <translation>%1 行目: エネルギー %2 eV が前の行より大きくありません</translation>
    </message>
    <message>
        <source>Line %1: the flux %2 is negative</source>
        <translation>%1 行目: フラックス %2 が負です</translation>
    </message>
    <message>
        <source>Line %1: a spectrum needs at least two rows, this one has %2</source>
        <translation>%1 行目: スペクトルには 2 行以上が必要ですが、%2 行しかありません</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 はファイルではありません</translation>
    </message>
    <message>
        <source>%1 is larger than 64 MiB</source>
        <translation>%1 は 64 MiB より大きいです</translation>
    </message>
    <message>
        <source>%1 cannot be read without waiting</source>
        <translation>%1 は待たずに読み込めません</translation>
    </message>
</context>
<context>
    <name>SettingsFiles</name>
    <message>
        <source>The settings file &quot;%1&quot; is not a regular file, so it was neither read nor written: the program started with its default settings, and what it remembers this time is forgotten when it closes.</source>
        <translation>設定ファイル「%1」は通常のファイルではないため、読み込みも書き込みもしていません。既定の設定で起動しました。今回の設定は終了時に失われます。</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be read (%2): the program starts with its default settings and leaves the file as it is.</source>
        <translation>設定ファイル「%1」を読み込めません（%2）。既定の設定で起動し、ファイルはそのままにします。</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be written: what the program remembers this time is forgotten when it closes.</source>
        <translation>設定ファイル「%1」に書き込めません。今回の設定は終了時に失われます。</translation>
    </message>
    <message numerus="yes">
        <source>%n setting(s) that this program does not use were dropped from the settings file &quot;%1&quot;.</source>
        <translation>
            <numerusform>このプログラムが使わない %n 件の設定を設定ファイル「%1」から削除しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>The settings could not be written to &quot;%1&quot;: what the program remembered this time is lost.</source>
        <translation>設定を「%1」に書き込めませんでした。今回の設定は失われました。</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is not a text file and could not be set aside: the program started with its default settings, and what it remembers this time is forgotten when it closes.</source>
        <translation>設定ファイル「%1」はテキストファイルではなく、別名で退避することもできませんでした。既定の設定で起動しました。今回の設定は終了時に失われます。</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is not a text file: it was set aside as &quot;%2&quot;, and the program started with its default settings.</source>
        <translation>設定ファイル「%1」はテキストファイルではないため、「%2」として退避し、既定の設定で起動しました。</translation>
    </message>
</context>
<context>
    <name>PlotsFolderDialog</name>
    <message>
        <source>Export Plots</source>
        <translation>プロットのエクスポート</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>%1× the window's size</source>
        <translation>ウィンドウの %1 倍の大きさ</translation>
    </message>
    <message>
        <source>The pictures are drawn this many times as large as the plot windows show them, with every line and text to scale.</source>
        <translation>画像はプロットウィンドウの表示のこの倍率の大きさで描かれます。線も文字も同じ倍率になります。</translation>
    </message>
    <message>
        <source>S&amp;cale:</source>
        <translation>倍率(&amp;C):</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Keys and Mouse</source>
        <translation>キーとマウス</translation>
    </message>
    <message>
        <source>:plotHelp_en.txt</source>
        <translation>:plotHelp.txt</translation>
    </message>
    <message>
        <source>:coverageHelp_en.txt</source>
        <translation>:coverageHelp.txt</translation>
    </message>
    <message>
        <source>:keysHelp_en.txt</source>
        <translation>:keysHelp.txt</translation>
    </message>
    <message>
        <source>Plot Windows: Mouse and Keys</source>
        <translation>プロットウィンドウ: マウスとキー</translation>
    </message>
    <message>
        <source>Energy Coverage: Curves and Read-outs</source>
        <translation>エネルギー範囲: 曲線と読み取り</translation>
    </message>
</context>
<context>
    <name>LatticeFields</name>
    <message>
        <source>“%1” is not a number: %2 was used.</source>
        <translation>「%1」は数値ではありません: %2 を使いました。</translation>
    </message>
    <message>
        <source>“%1” is negative: %2 was used.</source>
        <translation>「%1」は負の値です: %2 を使いました。</translation>
    </message>
    <message>
        <source>a spread of 0, a perfect crystal</source>
        <translation>広がり 0 (完全結晶)</translation>
    </message>
    <message>
        <source>a thickness of 0, a semi-infinite crystal</source>
        <translation>厚さ 0 (半無限結晶)</translation>
    </message>
    <message>
        <source>a block of 0, blocks as thick as the crystal</source>
        <translation>ブロック 0 (結晶と同じ厚さのブロック)</translation>
    </message>
</context>
<context>
    <name>LayoutReplay</name>
    <message numerus="yes">
        <source>Number of Crystals “%1” is no count from 1 to %2: %n crystal(s) built.</source>
        <translation>
            <numerusform>結晶数「%1」は 1 から %2 までの数ではありません: %n 個の結晶を配置しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Polarisation “%1” is none of the list (0: σ, 1: π, 2: unpolarised): σ was used.</source>
        <translation>偏光「%1」は一覧にありません (0: σ、1: π、2: 無偏光): σ を使いました。</translation>
    </message>
</context>
</TS>
