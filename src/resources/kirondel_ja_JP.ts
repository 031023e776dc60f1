<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ACrystal</name>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Crystal</source>
        <translation>結晶</translation>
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
</context>
<context>
    <name>MCrystal</name>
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
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>セーブ…</translation>
    </message>
    <message>
        <source>Load…</source>
        <translation>ロード…</translation>
    </message>
    <message>
        <source>Export Plots…</source>
        <translation>グラフを書き出す…</translation>
    </message>
    <message>
        <source>Export Crystal Table…</source>
        <translation>結晶表を書き出す…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Setup Types</source>
        <translation>配置タイプとは</translation>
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
</context>
<context>
    <name>Reflections</name>
    <message>
        <source>(0 0 0) is no reflection: there are no reflecting planes.</source>
        <translation>(0 0 0) は反射ではありません: 反射面がありません。</translation>
    </message>
    <message>
        <source>Forbidden reflection: mixed odd and even indices; the structure factor of the face-centred lattice is zero.</source>
        <translation>禁制反射: 奇数と偶数の指数が混在しています。面心格子の構造因子は 0 です。</translation>
    </message>
    <message>
        <source>Forbidden reflection: all indices even with h + k + l = 4n + 2; the structure factor of the diamond structure is zero.</source>
        <translation>禁制反射: 指数がすべて偶数で h + k + l = 4n + 2 です。ダイヤモンド構造の構造因子は 0 です。</translation>
    </message>
    <message>
        <source>Weak reflection: all indices even with h + k + l = 4n + 2; the two atoms of zinc blende scatter in opposite phase.</source>
        <translation>弱い反射: 指数がすべて偶数で h + k + l = 4n + 2 です。閃亜鉛鉱構造の2種の原子が逆位相で散乱します。</translation>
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
</context>
<context>
    <name>LayoutFile</name>
    <message>
        <source>Can't open "%1" to save: %2</source>
        <translation>"%1" をセーブ用に開けません: %2</translation>
    </message>
    <message>
        <source>Can't save "%1": %2. The previous file is unchanged.</source>
        <translation>"%1" をセーブできません: %2。以前のファイルはそのままです。</translation>
    </message>
    <message>
        <source>Can't open "%1" to load: %2</source>
        <translation>"%1" をロード用に開けません: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
</context>
<context>
    <name>PlotExport</name>
    <message>
        <source>Can't write "%1".</source>
        <translation>"%1" を書き込めません。</translation>
    </message>
</context>
<context>
    <name>CrystalTableCsv</name>
    <message>
        <source>Can't write "%1": %2</source>
        <translation>"%1" を書き込めません: %2</translation>
    </message>
</context>
</TS>
