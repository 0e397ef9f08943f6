// The sample receipt: drawn at 146 x 103 mm and scaled onto larger sheets.
#include "tools/SampleForms.h"

namespace {

constexpr double kBaseWidth = 146;
constexpr double kBaseHeight = 103;
constexpr Face kFace = Face::Mincho;

void Border(const Scale& s, FormSheet& sheet) {
    sheet.Frame(s.R(4, 4, 142, 99), 3);
    sheet.Frame(s.R(5.2, 5.2, 140.8, 97.8), 1);
}

void Title(const Scale& s, FormSheet& sheet) {
    sheet.Text(QStringLiteral("領　収　書"), s.X(73), s.Y(12.5), s.H(9), Anchor::Centre, kFace);
    sheet.HRule(s.X(50), s.X(96), s.Y(18.2), 1);
    sheet.HRule(s.X(50), s.X(96), s.Y(19.1), 2);
}

void Addressee(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const double lineY = s.Y(35);
    sheet.HRule(s.X(10), s.X(82), lineY, 2);
    sheet.Text(QStringLiteral("様"), s.X(83), s.Y(31.6), s.H(6), Anchor::LeftMiddle, kFace);
    f.Comment(QStringLiteral("宛名：X1=左詰めの左端、X2=右合わせの右端（「様」の手前）、Y=文字の下端（下線の上）"));
    f.Key(QStringLiteral("ATENA"), 1);
    f.Key(QStringLiteral("ATENA-H"), s.H(6), QStringLiteral("宛名サイズの初期値"));
    f.Key(QStringLiteral("ATENA-X1"), s.X(12));
    f.Key(QStringLiteral("ATENA-X2"), s.X(81));
    f.Key(QStringLiteral("ATENA-Y"), s.Y(34.5));
    f.Key(QStringLiteral("ATENA-SAMA"), 1, QStringLiteral("用紙に「様」が印刷済み（「上様」は「上」だけ）"));
    f.Comment(QStringLiteral("肩書：宛名のすぐ上に印字する"));
    f.Key(QStringLiteral("KATAGAKI"), 1);
    f.Blank();
}

void Amount(const PaperDesign& d, const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const QRectF frame = s.R(10, 40, 100, 54);
    const QRectF label = s.R(10, 40, 24, 54);
    sheet.Tint(label);
    sheet.Frame(frame, 3);
    sheet.VRule(label.right(), frame.top(), frame.bottom(), 1);
    sheet.Text(QStringLiteral("金額"), s.X(17), s.Y(47), s.H(4.5), Anchor::Centre, kFace);
    double amountX = s.X(28);
    if (d.yenMarkPrinted) {
        sheet.Text(QStringLiteral("￥"), s.X(26), s.Y(47), s.H(7), Anchor::LeftMiddle, kFace);
        amountX = s.X(34);
    }
    f.Comment(d.yenMarkPrinted ? QStringLiteral("金額：用紙に「￥」が印刷済みなので円記号は付けない。X=左端、Y=上下の中央")
                               : QStringLiteral("金額：先頭に円記号を付ける。X=左端、Y=上下の中央"));
    f.Key(QStringLiteral("MONEY"), 1);
    f.Key(QStringLiteral("MONEY-YEN"), d.yenMarkPrinted ? 0 : 1);
    f.Key(QStringLiteral("MONEY-H"), s.H(8));
    f.Key(QStringLiteral("MONEY-X"), amountX);
    f.Key(QStringLiteral("MONEY-Y"), s.Y(47));
    f.Blank();
}

void Proviso(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    sheet.Text(QStringLiteral("但し"), s.X(10), s.Y(59), s.H(4.5), Anchor::LeftMiddle, kFace);
    sheet.HRule(s.X(20), s.X(86), s.Y(62), 1);
    sheet.Text(QStringLiteral("として"), s.X(87), s.Y(59.5), s.H(4), Anchor::LeftMiddle, kFace);
    sheet.HRule(s.X(20), s.X(86), s.Y(66.6), 1, RuleStyle::Dotted);
    sheet.Text(QStringLiteral("上記正に領収いたしました"), s.X(10), s.Y(70), s.H(3.5), Anchor::LeftMiddle, kFace);
    f.Comment(QStringLiteral("但し書き：X=左端、Y=上下の中央。追加欄はその一行下（点線の上）に入る"));
    f.Key(QStringLiteral("TADASI"), 1);
    f.Key(QStringLiteral("TADASI-H"), s.H(4.5), QStringLiteral("但書サイズの初期値"));
    f.Key(QStringLiteral("TADASI-X"), s.X(21));
    f.Key(QStringLiteral("TADASI-Y"), s.Y(59));
    f.Blank();
}

void DateField(const PaperDesign& d, const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const double y = s.Y(21);
    sheet.HRule(s.X(103), s.X(138), s.Y(23.6), 1);
    if (d.eraPrinted) sheet.Text(QStringLiteral("令和"), s.X(111.5), y, s.H(3.5), Anchor::RightMiddle, kFace);
    sheet.Text(QStringLiteral("年"), s.X(116.5), y, s.H(3.5), Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("月"), s.X(125), y, s.H(3.5), Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("日"), s.X(133.5), y, s.H(3.5), Anchor::LeftMiddle, kFace);
    f.Comment(QStringLiteral("日付：年・月・日とも X=右端（印刷済みの「年」「月」「日」の手前）、Y=上下の中央"));
    f.Key(QStringLiteral("DATE"), 1);
    f.Key(QStringLiteral("DATE-H"), s.H(4));
    f.Key(QStringLiteral("DATE-YEAR-X"), s.X(116));
    f.Key(QStringLiteral("DATE-YEAR-Y"), y);
    f.Key(QStringLiteral("DATE-MONTH-X"), s.X(124.5));
    f.Key(QStringLiteral("DATE-MONTH-Y"), y);
    f.Key(QStringLiteral("DATE-DATE-X"), s.X(133));
    f.Key(QStringLiteral("DATE-DATE-Y"), y);
    if (d.eraPrinted)
        f.Key(QStringLiteral("ERA"), 1, QStringLiteral("用紙に「令和」が印刷済みなので年は和暦で印字"));
    else
        f.Key(QStringLiteral("ERA"), 0, QStringLiteral("1 にすると年を和暦で印字"));
    f.Blank();
}

void SlipNumber(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    sheet.Text(QStringLiteral("No."), s.X(104), s.Y(12), s.H(3.5), Anchor::LeftMiddle, kFace);
    sheet.HRule(s.X(103), s.X(138), s.Y(14.5), 1);
    f.Comment(QStringLiteral("伝票番号：X=左端、Y=文字の下端"));
    f.Key(QStringLiteral("FORMNO"), 1);
    f.Key(QStringLiteral("FORMNO-H"), s.H(4));
    f.Key(QStringLiteral("FORMNO-X"), s.X(111));
    f.Key(QStringLiteral("FORMNO-Y"), s.Y(14));
    f.Blank();
}

void RevenueStamp(const Scale& s, FormSheet& sheet) {
    const QRectF square = s.R(112, 27, 132, 47);
    sheet.Frame(square, 1, RuleStyle::Dashed);
    sheet.Text(QStringLiteral("収入"), square.center().x(), s.Y(35), s.H(3), Anchor::Centre, kFace);
    sheet.Text(QStringLiteral("印紙"), square.center().x(), s.Y(39), s.H(3), Anchor::Centre, kFace);
}

// The issuer block is blank on the paper; only the telephone and fax labels are printed.
void Issuer(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const double phoneRow = s.Y(88);
    sheet.Text(QStringLiteral("TEL"), s.X(82), phoneRow, s.H(2.5), Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("FAX"), s.X(110), phoneRow, s.H(2.5), Anchor::LeftMiddle, kFace);
    f.Comment(QStringLiteral("発行者：各項目とも X=左端、Y=文字の上端"));
    f.Key(QStringLiteral("VENDOR"), 1);
    f.Key(QStringLiteral("VENDOR-HN"), s.H(4.5), QStringLiteral("控え（未使用）"));
    f.Key(QStringLiteral("VENDOR-H"), s.H(3), QStringLiteral("控え（未使用）"));
    f.Key(QStringLiteral("NAME"), 1);
    f.Key(QStringLiteral("NAME-H"), s.H(4.5));
    f.Key(QStringLiteral("NAME-X"), s.X(82));
    f.Key(QStringLiteral("NAME-Y"), s.Y(81));
    f.Key(QStringLiteral("POSTCODE"), 1);
    f.Key(QStringLiteral("POSTCODE-H"), s.H(3), QStringLiteral("先頭に〒を付けて印字"));
    f.Key(QStringLiteral("POSTCODE-X"), s.X(82));
    f.Key(QStringLiteral("POSTCODE-Y"), s.Y(73));
    f.Key(QStringLiteral("ADDRESS"), 1);
    f.Key(QStringLiteral("ADDRESS-H"), s.H(3));
    f.Key(QStringLiteral("ADDRESS-X"), s.X(82));
    f.Key(QStringLiteral("ADDRESS-Y"), s.Y(77));
    const double phoneTop = phoneRow - s.H(3) / 2;
    f.Key(QStringLiteral("TEL"), 1);
    f.Key(QStringLiteral("TEL-H"), s.H(3));
    f.Key(QStringLiteral("TEL-X"), s.X(88), QStringLiteral("印刷済みの「TEL」の右"));
    f.Key(QStringLiteral("TEL-Y"), phoneTop);
    f.Key(QStringLiteral("FAX"), 1);
    f.Key(QStringLiteral("FAX-H"), s.H(3));
    f.Key(QStringLiteral("FAX-X"), s.X(116), QStringLiteral("印刷済みの「FAX」の右"));
    f.Key(QStringLiteral("FAX-Y"), phoneTop);
    f.Blank();
}

// "内訳" table: a header row and one row per rate; the rates are printed on the paper.
void TaxBreakdown(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const QRectF table = s.R(10, 73, 76, 94);
    const double headerBottom = s.Y(78);
    const double rowSplit = s.Y(86);
    const double labelRight = s.X(24);
    const double valueSplit = s.X(50);
    sheet.Tint(QRectF(table.topLeft(), QPointF(table.right(), headerBottom)));
    sheet.Frame(table, 2);
    sheet.HRule(table.left(), table.right(), headerBottom, 1);
    sheet.HRule(table.left(), table.right(), rowSplit, 1);
    sheet.VRule(labelRight, table.top(), table.bottom(), 1);
    sheet.VRule(valueSplit, table.top(), table.bottom(), 1);
    const double headerMiddle = (table.top() + headerBottom) / 2;
    const double standardMiddle = (headerBottom + rowSplit) / 2;
    const double reducedMiddle = (rowSplit + table.bottom()) / 2;
    sheet.Text(QStringLiteral("内訳"), (table.left() + labelRight) / 2, headerMiddle, s.H(3), Anchor::Centre, kFace);
    sheet.Text(QStringLiteral("税抜金額"), (labelRight + valueSplit) / 2, headerMiddle, s.H(3), Anchor::Centre, kFace);
    sheet.Text(QStringLiteral("消費税額"), (valueSplit + table.right()) / 2, headerMiddle, s.H(3), Anchor::Centre, kFace);
    sheet.Text(QStringLiteral("10%対象"), (table.left() + labelRight) / 2, standardMiddle, s.H(3), Anchor::Centre, kFace);
    sheet.Text(QStringLiteral("8%対象"), (table.left() + labelRight) / 2, reducedMiddle, s.H(3), Anchor::Centre, kFace);

    const double amountX = labelRight + s.X(2);
    const double taxX = valueSplit + s.X(2);
    struct Group {
        QString prefix;
        QString title;
        double rate;
        double middle;
    };
    const Group groups[] = {
        {QStringLiteral("GTAX"), QStringLiteral("一般税率（10%対象の行）"), 10, standardMiddle},
        {QStringLiteral("RTAX"), QStringLiteral("軽減税率（8%対象の行）"), 8, reducedMiddle},
    };
    for (const Group& g : groups) {
        f.Comment(QStringLiteral("%1：税抜金額・消費税額とも X=左端、Y=上下の中央。税率は用紙に印刷済み").arg(g.title));
        f.Key(g.prefix, 1);
        f.Key(g.prefix + QStringLiteral("-H"), s.H(3.5));
        f.Key(g.prefix + QStringLiteral("ROUND"), 0, QStringLiteral("0=切り捨て 1=切り上げ 2=近い方へ丸める"));
        f.Key(g.prefix + QStringLiteral("EXC"), 1, QStringLiteral("税抜金額の書式"));
        f.Key(g.prefix + QStringLiteral("EXC-X"), amountX);
        f.Key(g.prefix + QStringLiteral("EXC-Y"), g.middle);
        f.Key(g.prefix + QStringLiteral("RATE"), 0, QStringLiteral("税率は印字しない"));
        f.Key(g.prefix + QStringLiteral("RATE-V"), g.rate, QStringLiteral("税率の初期値（%）"));
        f.Key(g.prefix + QStringLiteral("VAL"), 1, QStringLiteral("消費税額の書式"));
        f.Key(g.prefix + QStringLiteral("VAL-X"), taxX);
        f.Key(g.prefix + QStringLiteral("VAL-Y"), g.middle);
        f.Blank();
    }
}

void InvoiceNumber(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    sheet.HRule(s.X(80), s.X(139), s.Y(95.6), 1, RuleStyle::Dotted);
    f.Comment(QStringLiteral("インボイス登録番号：2 で「登録番号：」を付けて印字。X=左端、Y の半文字下が文字の上端"));
    f.Key(QStringLiteral("INVOICENO"), 2);
    f.Key(QStringLiteral("INVOICENO-H"), s.H(3));
    f.Key(QStringLiteral("INVOICENO-X"), s.X(82));
    f.Key(QStringLiteral("INVOICENO-Y"), s.Y(90.6));
    f.Blank();
}

void FreeTextsAndLines(const Scale& s, LayoutFile& f) {
    f.Comment(QStringLiteral("外部テキスト：用紙にない文言を追加で印字する。X=左端、Y=上下の中央"));
    f.Key(QStringLiteral("TEXT"), 2);
    f.Key(QStringLiteral("TEXT_1-H"), s.H(2.5));
    f.Key(QStringLiteral("TEXT_1-X"), s.X(10));
    f.Key(QStringLiteral("TEXT_1-Y"), s.Y(96.3));
    f.Key(QStringLiteral("TEXT_1-STR"), QStringLiteral("※この領収書は再発行できません"));
    f.Key(QStringLiteral("TEXT_2-H"), s.H(3));
    f.Key(QStringLiteral("TEXT_2-X"), s.X(86));
    f.Key(QStringLiteral("TEXT_2-Y"), s.Y(51));
    f.Key(QStringLiteral("TEXT_2-STR"), QStringLiteral("（税込）"));
    f.Blank();
    f.Comment(QStringLiteral("外部グラフィック：内訳と発行者欄の間の点線。PEN はドット数、STYLE 2=点線"));
    f.Key(QStringLiteral("LINE"), 1);
    f.Key(QStringLiteral("LINE_1-PEN"), 1);
    f.Key(QStringLiteral("LINE_1-STYLE"), 2);
    f.Key(QStringLiteral("LINE_1-X1"), s.X(78));
    f.Key(QStringLiteral("LINE_1-Y1"), s.Y(73));
    f.Key(QStringLiteral("LINE_1-X2"), s.X(78));
    f.Key(QStringLiteral("LINE_1-Y2"), s.Y(94));
}

}  // namespace

void DrawReceipt(const PaperDesign& d, FormSheet& sheet, LayoutFile& f) {
    const Scale s{d.widthMm / kBaseWidth, d.heightMm / kBaseHeight};
    WriteLayoutHeader(d, QStringLiteral("スイッチは 0 で印字しない、1 で印字する。"), f);
    Border(s, sheet);
    Title(s, sheet);
    RevenueStamp(s, sheet);
    Addressee(s, sheet, f);
    Amount(d, s, sheet, f);
    Proviso(s, sheet, f);
    DateField(d, s, sheet, f);
    SlipNumber(s, sheet, f);
    Issuer(s, sheet, f);
    TaxBreakdown(s, sheet, f);
    InvoiceNumber(s, sheet, f);
    FreeTextsAndLines(s, f);
}
