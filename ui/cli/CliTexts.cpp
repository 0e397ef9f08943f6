/*
 * Holds the command-line texts in Japanese and English and hands out the one a caller asks for.
 * Short messages sit in a table keyed by CliMessage, each with numbered placeholders the caller
 * fills with QString::arg. The two help texts are whole literals that HelpText returns.
 * JapaneseLocale reports whether the system locale's language is Japanese, giving a flag of the
 * kind both lookups take.
 */
#include "ui/cli/CliTexts.h"

#include <QLocale>

namespace {

// One message in both languages. The Japanese text is a UTF-16 literal and the English one an
// 8-bit literal, so CliText converts each with the matching QString factory.
struct Texts {
    CliMessage message;
    const char16_t* japanese;
    const char* english;
};

// Placeholders are matched by number, not by position. Summary's Japanese text puts %2 before %1,
// yet arg always fills the lowest-numbered marker left. So arg(10).arg(12) gives "12 件中 10 件" in
// Japanese and "10 of 12 slips" in English. Callers therefore pass values in one order for both
// languages, and a new row must keep each number's meaning the same in both texts.
const Texts kTexts[] = {
    {CliMessage::UnknownOption, u"不明なオプションです：%1", "unknown option: %1"},
    {CliMessage::MissingValue, u"オプション %1 に値がありません", "option %1 needs a value"},
    {CliMessage::NoOutput, u"出力先を --printer、--pdf、--jpeg のいずれかで指定してください",
     "name the output with one of --printer, --pdf, --jpeg"},
    {CliMessage::TwoOutputs, u"出力先は一つだけ指定してください", "name only one output"},
    {CliMessage::ScanWithoutPdf, u"--with-scan は --pdf と共に指定してください", "--with-scan goes with --pdf"},
    {CliMessage::CutWithoutPrinter, u"--allow-cut は --printer と共に指定してください", "--allow-cut goes with --printer"},
    {CliMessage::NoInputs, u"印刷するファイルを指定してください", "name at least one file to print"},
    {CliMessage::SeeHelp, u"使い方は tobaro-print --help で表示されます", "tobaro-print --help shows how to use it"},
    {CliMessage::FontNotInstalled, u"フォント「%1」がインストールされていません", "the font \"%1\" is not installed"},
    {CliMessage::UnknownFormat,
     u"--format は b2、shopify、amazon、sagawa、yupack、nextengine、captions か、保存した対応付けの名前です：%1",
     "--format is one of b2, shopify, amazon, sagawa, yupack, nextengine, captions or a saved mapping's name: %1"},
    {CliMessage::Progress, u"%1 / %2 件 (%3 ページ/秒)", "%1 / %2 slips (%3 pages/s)"},
    {CliMessage::Waiting, u"%1 / %2 件 印刷システムのジョブが一杯のため、空くのを待っています (%3 秒)",
     "%1 / %2 slips, waiting for the print system to take more jobs (%3 s)"},
    {CliMessage::Summary, u"%2 件中 %1 件を出力しました。出力できなかった伝票：%3 件 (%4 秒、%5 ページ/秒)",
     "%1 of %2 slips done, %3 not printed (%4 s, %5 pages/s)"},
};

// The Japanese help as one UTF-16 literal joined from adjacent pieces at compile time. Each piece
// ends its own line with \n, so the text carries its own layout, column alignment included. The
// exit statuses 0, 1 and 2 it describes are kAllPrinted, kSomeNotPrinted and kCannotStart, and its
// default forms-folder order follows FormsFolderOf, so a change on either side has to be made here
// too.
const char16_t kJapaneseHelp[] =
    u"使い方: tobaro-print [オプション] ファイル...\n"
    u"\n"
    u"保存した領収書・配送伝票 (テキストファイル) と CSV ファイルの伝票を、ウィンドウの「印刷」と\n"
    u"同じ位置にまとめて出力します。名前が .csv で終わるファイルは CSV の一括伝票 (1 行目が見出し、\n"
    u"以降 1 行が 1 枚)、それ以外は保存した伝票 1 枚として読みます。\n"
    u"\n"
    u"出力先 (いずれか一つ):\n"
    u"  --printer 名前     名前のプリンタに 1 枚ずつ印刷します。設定ファイルにそのプリンタと用紙の\n"
    u"                     印字位置の調整があれば使います。用紙はプリンタの用紙のうち用紙が\n"
    u"                     収まる最も小さいもので印刷します。収まる用紙がない伝票は印刷しません。\n"
    u"  --allow-cut        (--printer と共に) プリンタの用紙に収まらない伝票も、はみ出す部分を\n"
    u"                     印刷せずに印刷します。\n"
    u"  --pdf ファイル     すべての伝票を 1 つの PDF に出力します (1 枚 1 ページ、用紙の大きさ、\n"
    u"                     180 dpi のプリンタが印字する位置)。\n"
    u"  --with-scan        (--pdf と共に) 用紙画像つき：用紙の画像の上にデータを重ねます。\n"
    u"  --escp ファイル    すべての伝票を 24 ピンのドットプリンタが受け取る ESC/P のバイト列にして\n"
    u"                     1 つのファイルに書きます (180 dpi、伝票ごとに改ページ FF)。\n"
    u"  --jpeg フォルダ    伝票ごとに、用紙画像とデータのプレビューを JPEG で保存します\n"
    u"                     (「画像保存」と同じ画像、番号_名前.jpg)。\n"
    u"\n"
    u"その他:\n"
    u"  --forms フォルダ   DirList.txt のあるフォルダ。DirList.txt 内の用紙画像と用紙定義ファイルの\n"
    u"                     パスはこのフォルダからの相対パスです。省略時は作業フォルダ、そこに\n"
    u"                     DirList.txt がなければプログラムのフォルダ、そこにもなければ利用者の\n"
    u"                     データフォルダ ~/.local/share/Tobaro_RH/ (なければ用紙の見本をコピー)。\n"
    u"  --font 名前        すべての伝票をこのフォントで印字します (省略時は設定ファイルにある用紙\n"
    u"                     タイプごとのフォント、ウィンドウと同じ)。\n"
    u"  --settings ファイル  読み込む設定ファイル (省略時はウィンドウの設定ファイル Tobaro_RH.ini:\n"
    u"                     プログラムのフォルダ、なければ ~/.config/Tobaro_RH/)。書き換えません。\n"
    u"  --fill-address     配送伝票の空の「住所 １」を郵便番号から埋めます (お届け先と発送元)。\n"
    u"  --format 形式      CSV ファイルの形式：b2 (ヤマト運輸 B2 の送り状発行データ、Shift_JIS)、\n"
    u"                     shopify (Shopify の注文 CSV)、amazon (Amazon の注文レポート、タブ区切り)、\n"
    u"                     sagawa (佐川 e飛伝Ⅲ の標準 CSV)、yupack (ゆうパックプリントR の取込データ)、\n"
    u"                     nextengine (ネクストエンジンの汎用受注 CSV)、captions (このプログラムの\n"
    u"                     見出しの CSV)、または CSV取込の「項目の対応付け…」で保存した名前。\n"
    u"                     省略時は各ファイルの見出しの行から判定します (保存した対応付けの\n"
    u"                     見出しと同じファイルはその対応付けで読みます)。\n"
    u"  --mappings フォルダ  保存した対応付けのフォルダ (省略時はウィンドウと同じ、データフォルダの\n"
    u"                     mappings)。\n"
    u"  --paper 用紙名     注文一覧 (captions 以外) の行を印字する配送伝票の用紙\n"
    u"                     (DirList.txt の用紙名)。\n"
    u"                     省略時はウィンドウで選んである配送伝票の用紙です。\n"
    u"  --skip-issued      発行台帳に発行済みとある伝票 (同じ伝票番号と内容、伝票番号のない伝票は\n"
    u"                     同じ内容) を印刷せずに飛ばします。省略時は「発行済み」として印刷しません\n"
    u"                     (終了コード 1)。途中で止まった CSV をもう一度流すときに使います。\n"
    u"  -h, --help         この説明を表示します。\n"
    u"\n"
    u"CSV の列は README の一覧の見出し (「用紙」の列は必須、DirList.txt の用紙名) です。\n"
    u"B2 と Shopify のファイルは列を見出しの名前で探します。郵便番号・電話番号の先頭の 0 の補い、\n"
    u"長い住所の 3 行への分割、行に入らない品名のまとめ、Shift_JIS にない文字は、行ごとに\n"
    u"「ファイル:行: 内容」で知らせます。\n"
    u"文字コードは UTF-8 (BOM の有無を問わず) または Shift_JIS (CP932) です。\n"
    u"\n"
    u"印刷できない伝票は「ファイル:行: 理由」を標準エラー出力に表示し、残りの伝票は出力します。\n"
    u"郵便番号と住所 １ が一致しない配送伝票は、同じ形で警告を表示し、そのまま出力します。\n"
    u"進み具合 (件数とページ/秒) も標準エラー出力に表示します。\n"
    u"\n"
    u"終了コード: 0 すべて出力、1 出力できなかった伝票がある、2 開始できない (オプションの誤り、\n"
    u"ファイルがない、用紙リストがない、出力先に書き込めない)。\n";

// The English help, which mirrors the Japanese one option for option: the same defaults, the same
// report format and the same exit statuses. An option added to ParseOptions therefore needs an
// entry in both texts. It is read as UTF-8 because it quotes Japanese caption names such as the
// paper column's heading.
const char kEnglishHelp[] =
    "Usage: tobaro-print [options] FILE...\n"
    "\n"
    "Prints saved receipts and delivery slips (text files) and the slips of CSV files in one run, at\n"
    "the positions of the window's print. A file whose name ends in .csv is a batch (a header row of\n"
    "captions, then one slip per row); any other file is one saved slip.\n"
    "\n"
    "Output (exactly one):\n"
    "  --printer NAME     print each slip as one job on the named printer, with the print\n"
    "                     correction the settings file keeps for that printer and paper, on the\n"
    "                     smallest of the printer's sheets that holds the paper. A slip whose paper\n"
    "                     no sheet holds is not printed.\n"
    "  --allow-cut        (with --printer) print such slips all the same, without what falls off\n"
    "                     the sheet.\n"
    "  --pdf FILE         write every slip into one PDF file, a page per slip, each the size of its\n"
    "                     paper, the data where a 180-dpi printer puts it.\n"
    "  --with-scan        (with --pdf) the paper's scan under the data.\n"
    "  --escp FILE        write every slip as the ESC/P bytes a 24-pin dot-matrix printer takes\n"
    "                     into one file (180 dpi, a form feed after each slip).\n"
    "  --jpeg FOLDER      save each slip's preview, scan and data, as a JPEG file, as the window's\n"
    "                     image save does (NUMBER_NAME.jpg).\n"
    "\n"
    "Other options:\n"
    "  --forms FOLDER     the folder with DirList.txt; the paper image and layout paths in the\n"
    "                     list are relative to it. Default: the working folder when it holds\n"
    "                     DirList.txt, else the program's folder when it holds one, else the user's\n"
    "                     data folder ~/.local/share/Tobaro_RH/ (given the sample forms if empty).\n"
    "  --font NAME        print every slip in this font (default: the settings file's font for the\n"
    "                     paper kind, as the window uses).\n"
    "  --settings FILE    the settings file to read (default: the window's, Tobaro_RH.ini in the\n"
    "                     program's folder, else in ~/.config/Tobaro_RH/). It is never written.\n"
    "  --fill-address     fill the empty first address line of delivery slips from the postcode\n"
    "                     (recipient and shipper).\n"
    "  --format FORMAT    the CSV files' format: b2 (Yamato's B2 exchange layout, Shift_JIS),\n"
    "                     shopify (Shopify's orders export), amazon (Amazon's order report, tab\n"
    "                     separated), sagawa (Sagawa e-Hiden III standard CSV), yupack (Japan\n"
    "                     Post's Yu-Pack Print R import layout), nextengine (NextEngine's order\n"
    "                     CSV), captions (this program's own CSV) or the name of a mapping saved\n"
    "                     with CSV取込's \"項目の対応付け…\".\n"
    "                     Default: as each file's header row shows (a file with the header of a\n"
    "                     saved mapping is read by that mapping).\n"
    "  --mappings FOLDER  the saved mappings (default: the window's, \"mappings\" in its data\n"
    "                     folder).\n"
    "  --paper NAME       the delivery paper (its name in DirList.txt) of order lists' rows (all\n"
    "                     formats but captions).\n"
    "                     Default: the delivery paper selected in the window.\n"
    "  --skip-issued      pass over the slips the issue ledger holds as issued (the same slip\n"
    "                     number and content; a slip without a number: the same content). Without\n"
    "                     it they are refused as issued (exit status 1). For running a CSV again\n"
    "                     after a run that stopped part-way.\n"
    "  -h, --help         show this text.\n"
    "\n"
    "CSV columns are the captions listed in the README (a column \"用紙\", the paper's name in\n"
    "DirList.txt, is required). Files are read as UTF-8 (with or without BOM) or Shift_JIS (CP932).\n"
    "B2 and Shopify files are read by their column names. Leading zeros restored on postcodes and\n"
    "telephone numbers, long addresses split over three lines, items joined to fit and characters\n"
    "Shift_JIS lacks are told per row as \"file:line: note\".\n"
    "\n"
    "A slip that cannot be printed is reported on standard error as \"file:line: reason\"; the other\n"
    "slips are printed. A delivery slip whose postcode disagrees with its first address line is\n"
    "printed, with a warning in the same form. Progress (slips done, pages per second) also goes to\n"
    "standard error.\n"
    "\n"
    "Exit status: 0 every slip printed, 1 some slips were not printed, 2 nothing could start (bad\n"
    "options, a missing file, no paper list, an output that cannot be written).\n";

}  // namespace

// Looks the message up by a linear scan of the small table. The first row with a matching message
// wins, so a second row for the same message would never be reached.
QString CliText(CliMessage message, bool japanese) {
    // The flag picks one language per call; if a row's text is missing, the other language is not
    // used instead.
    for (const Texts& texts : kTexts)
        if (texts.message == message)
            return japanese ? QString::fromUtf16(texts.japanese) : QString::fromUtf8(texts.english);
    // A message with no row in the table comes back as an empty QString. A later arg then finds no
    // marker to fill, so the caller gets an empty text.
    return {};
}

// Returns the whole help as one QString. It holds no placeholders, so callers need no arg.
QString HelpText(bool japanese) {
    // fromUtf16 reads the char16_t array up to its terminating zero, which the string literal
    // supplies.
    return japanese ? QString::fromUtf16(kJapaneseHelp) : QString::fromUtf8(kEnglishHelp);
}

// Only the language is compared, so a Japanese locale for any country gives true, and every other
// language gives false.
bool JapaneseLocale() { return QLocale::system().language() == QLocale::Japanese; }
