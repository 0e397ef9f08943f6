// The sample delivery slip: drawn at 178 x 108 mm and scaled onto larger sheets.
#include "tools/SampleForms.h"

#include <QVector>

namespace {

// All coordinates below are on this 178 x 108 mm base; the Scale built in DrawDeliverySlip maps
// them onto the paper's real size, e.g. 200 x 120 gives factors 200/178 and 120/108.
constexpr double kBaseWidth = 178;
constexpr double kBaseHeight = 108;
constexpr Face kFace = Face::Gothic;

// Left edges of the two columns of the slip and the split between them.
constexpr double kLeft = 3;
// kSplit is the x of the vertical rule between the left column (the two parties) and the right
// column (dates, time slot, contents, amounts); kRight is the frame's right edge.
constexpr double kSplit = 118;
constexpr double kRight = 175;

// A row of equal boxes side by side, given in base millimetres before scaling.
struct BoxRow {
    double firstLeft;  // left edge of box 1
    double boxWidth;
    double boxHeight;
    int count;
    // A 1-based box number: the gap and its hyphen come right after that box.
    int gapAfter = 0;  // a printed hyphen after this box (0: none)
    // Width of that gap in base millimetres.
    double gap = 0;
};

// Draws the boxes, writes "<prefix>-H", "-Y" and "-X1".."-Xn" and returns the box middles.
QVector<double> Boxes(const Scale& s, FormSheet& sheet, LayoutFile& f, const QString& prefix, const BoxRow& row,
                      double middleY, double textHeight) {
    // Walks from left to right: each box's middle is its left edge plus half a width, and the next
    // box starts where this one ends. Postcode {16, 5, 6, 7, 3, 3} at scale 1 gives middles 18.5,
    // 23.5 and 28.5, then a 3 mm gap with a hyphen from 31.75 to 33.25, then 36.5, 41.5, 46.5 and
    // 51.5.
    QVector<double> middles;
    const double width = s.X(row.boxWidth);
    const double height = s.Y(row.boxHeight);
    double left = s.X(row.firstLeft);
    for (int i = 1; i <= row.count; ++i) {
        middles << left + width / 2;
        sheet.Box(middles.back(), middleY, width, height);
        left += width;
        if (i == row.gapAfter) {
            const double gap = s.X(row.gap);
            // The hyphen spans the middle half of the gap, 2 dots thick.
            sheet.HRule(left + gap * 0.25, left + gap * 0.75, middleY, 2);
            left += gap;
        }
    }
    f.Key(prefix + QStringLiteral("-H"), textHeight);
    f.Key(prefix + QStringLiteral("-Y"), middleY);
    // The X keys are numbered from 1 in box order, so -X1 is the leftmost box.
    for (int i = 0; i < middles.size(); ++i) f.Key(prefix + QStringLiteral("-X%1").arg(i + 1), middles[i]);
    return middles;
}

// A text line: the value's middle at y, a rule under it.
void TextLine(const Scale& s, FormSheet& sheet, LayoutFile& f, const QString& prefix, double x, double middleY,
              double textHeight, double ruleX1, double ruleX2, RuleStyle style) {
    // The rule lies 0.6 base mm below the text's lower edge, that is the middle plus half the text
    // height.
    sheet.HRule(ruleX1, ruleX2, middleY + textHeight / 2 + s.Y(0.6), 1, style);
    f.Key(prefix, 1);
    f.Key(prefix + QStringLiteral("-H"), textHeight);
    f.Key(prefix + QStringLiteral("-Y"), middleY);
    f.Key(prefix + QStringLiteral("-X"), x);
}

void Header(const PaperDesign& d, const Scale& s, FormSheet& sheet, LayoutFile& f) {
    // A 3-dot frame round the whole slip, a rule under the title bar at y 11, and the column split
    // running from that rule down to the frame's bottom at 105.
    sheet.Frame(s.R(kLeft, 3, kRight, 105), 3);
    sheet.HRule(s.X(kLeft), s.X(kRight), s.Y(11), 2);
    sheet.VRule(s.X(kSplit), s.Y(11), s.Y(105), 2);
    sheet.Text(QStringLiteral("配 送 伝 票"), s.X(7), s.Y(7), s.H(5.5), Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("お問合せ番号"), s.X(121), s.Y(7), s.H(2.5), Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("4821-0375-9916"), s.X(138), s.Y(7), s.H(3.5), Anchor::LeftMiddle, kFace);

    WriteLayoutHeader(d, QStringLiteral("枠の X は枠の左右の中央、Y は文字の上下の中央。日付は X が右端。"), f);
}

// Postcode and telephone boxes, address lines and name of one party ("お届け先" or "ご依頼主").
struct PartyRows {
    // Every key of this party begins with this prefix, e.g. TO-POSTCODE-X1.
    QString party;   // key prefix: "TO" or "FROM"
    QString label;   // printed down the band at the left
    QString title;   // for the comments
    // Top and bottom of the party's section in base mm; bottom also gets the 2-dot closing rule.
    double top;
    double bottom;
    // The y in base mm shared by the postcode and telephone boxes.
    double boxMiddle;
    // One entry per address line; each gives one ADDRESSn key, numbered from 1.
    QVector<double> addressMiddles;
    double nameMiddle;
    double nameHeight;
    bool honorific;  // "様" after the name line
};

void Party(const Scale& s, FormSheet& sheet, LayoutFile& f, const PartyRows& p) {
    const QRectF band = s.R(kLeft, p.top, 10, p.bottom);
    sheet.Tint(band);
    sheet.VRule(band.right(), band.top(), band.bottom(), 1);
    const double step = s.H(5);
    // The label's characters are stacked 5 base mm apart and centred on the band; a 4-character
    // label starts 7.5 mm (scaled) above the band's centre.
    const double firstY = band.center().y() - step * (p.label.size() - 1) / 2;
    sheet.VerticalText(p.label, band.center().x(), firstY, s.H(4), step, kFace);

    const double boxY = s.Y(p.boxMiddle);
    sheet.Text(QStringLiteral("〒"), s.X(13.3), boxY, s.H(3.5), Anchor::Centre, kFace);
    sheet.Text(QStringLiteral("TEL"), s.X(56), boxY, s.H(3), Anchor::LeftMiddle, kFace);
    // Rule 5 base mm below the box row, from the band to the split, separating the boxes from the
    // address lines.
    sheet.HRule(band.right(), s.X(kSplit), boxY + s.Y(5), 1);

    f.Comment(QStringLiteral("%1 郵便番号：7 枠（3 枠目と 4 枠目の間にハイフン印刷済み）").arg(p.title));
    f.Key(p.party + QStringLiteral("-POSTCODE"), 1);
    // 7 boxes 5 mm wide from x 16, with a 3 mm hyphen gap after box 3.
    Boxes(s, sheet, f, p.party + QStringLiteral("-POSTCODE"), {16, 5, 6, 7, 3, 3}, boxY, s.H(4));
    f.Comment(QStringLiteral("%1 電話番号：13 枠、左詰めで印字").arg(p.title));
    f.Key(p.party + QStringLiteral("-TEL"), 1);
    // 13 boxes 4 mm wide from x 63 end at 115, short of the split at 118.
    Boxes(s, sheet, f, p.party + QStringLiteral("-TEL"), {63, 4, 6, 13}, boxY, s.H(3.5));

    const double textHeight = s.H(4);
    // The small caption sits above the first address line: half a text height plus 1.2 mm above
    // its middle.
    sheet.Text(QStringLiteral("ご住所"), s.X(12), s.Y(p.addressMiddles.front()) - textHeight / 2 - s.Y(1.2),
               s.H(2), Anchor::LeftMiddle, kFace);
    f.Comment(QStringLiteral("%1 住所：X=左端").arg(p.title));
    for (int i = 0; i < p.addressMiddles.size(); ++i) {
        TextLine(s, sheet, f, p.party + QStringLiteral("-ADDRESS%1").arg(i + 1), s.X(14), s.Y(p.addressMiddles[i]),
                 textHeight, s.X(12), s.X(116), RuleStyle::Dotted);
    }
    const double nameY = s.Y(p.nameMiddle);
    const double nameHeight = s.H(p.nameHeight);
    sheet.Text(QStringLiteral("お名前"), s.X(12), nameY - nameHeight / 2 - s.Y(1.2), s.H(2), Anchor::LeftMiddle,
               kFace);
    // With "様" the name rule stops at 104 so the mark at 106 lies beyond it.
    const double nameEnd = p.honorific ? s.X(104) : s.X(116);
    f.Comment(QStringLiteral("%1 氏名：X=左端").arg(p.title));
    TextLine(s, sheet, f, p.party + QStringLiteral("-NAME"), s.X(14), nameY, nameHeight, s.X(12), nameEnd,
             RuleStyle::Solid);
    if (p.honorific) sheet.Text(QStringLiteral("様"), s.X(106), nameY, s.H(5), Anchor::LeftMiddle, kFace);
    // For the recipient this rule lies at 57, which is also the sender's top.
    sheet.HRule(s.X(kLeft), s.X(kSplit), s.Y(p.bottom), 2);
    f.Blank();
}

// A tinted caption cell at the left of a row of the right column.
void Caption(const Scale& s, FormSheet& sheet, const QRectF& cell, const QStringList& lines, double height) {
    sheet.Tint(cell);
    sheet.VRule(cell.right(), cell.top(), cell.bottom(), 1);
    // The row's lower border runs from the caption cell to the frame's right edge, so each caption
    // also closes its row.
    sheet.HRule(cell.left(), s.X(kRight), cell.bottom(), 1);
    const double step = height * 1.25;
    // Lines are 1.25 heights apart and centred on the cell; two lines at height 3 start 1.875
    // above the centre.
    const double first = cell.center().y() - step * (lines.size() - 1) / 2;
    for (int i = 0; i < lines.size(); ++i)
        sheet.Text(lines[i], cell.center().x(), first + i * step, height, Anchor::Centre, kFace);
}

void Dates(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const double captionRight = 136;
    const double shipY = s.Y(15);
    const double wishY = s.Y(23);
    Caption(s, sheet, s.R(kSplit, 11, captionRight, 19), {QStringLiteral("出荷日")}, s.H(3.5));
    Caption(s, sheet, s.R(kSplit, 19, captionRight, 27), {QStringLiteral("お届け希望日")}, s.H(2.6));
    struct Part {
        QString unit;
        double rightEdge;
    };
    // rightEdge is where the printed digits must end; each unit mark begins 0.5 mm to the right of
    // it.
    const Part year{QStringLiteral("年"), s.X(147)};
    const Part month{QStringLiteral("月"), s.X(157)};
    const Part day{QStringLiteral("日"), s.X(167)};
    for (const Part& p : {year, month, day})
        sheet.Text(p.unit, p.rightEdge + s.X(0.5), shipY, s.H(3), Anchor::LeftMiddle, kFace);
    // The wished-for date has no year: only month and day marks on its row.
    for (const Part& p : {month, day})
        sheet.Text(p.unit, p.rightEdge + s.X(0.5), wishY, s.H(3), Anchor::LeftMiddle, kFace);

    f.Comment(QStringLiteral("出荷日：年・月・日とも X=右端（印刷済みの「年」「月」「日」の手前）"));
    f.Key(QStringLiteral("RECEPTION-DATE"), 1);
    f.Key(QStringLiteral("RECEPTION-DATE-H"), s.H(4));
    f.Key(QStringLiteral("RECEPTION-DATE-YEAR-X"), year.rightEdge);
    f.Key(QStringLiteral("RECEPTION-DATE-YEAR-Y"), shipY);
    f.Key(QStringLiteral("RECEPTION-DATE-MONTH-X"), month.rightEdge);
    f.Key(QStringLiteral("RECEPTION-DATE-MONTH-Y"), shipY);
    f.Key(QStringLiteral("RECEPTION-DATE-DAY-X"), day.rightEdge);
    f.Key(QStringLiteral("RECEPTION-DATE-DAY-Y"), shipY);
    f.Comment(QStringLiteral("お届け希望日：月・日とも X=右端"));
    f.Key(QStringLiteral("DELIVERY-DATE"), 1);
    f.Key(QStringLiteral("DELIVERY-DATE-H"), s.H(4));
    f.Key(QStringLiteral("DELIVERY-DATE-MONTH-X"), month.rightEdge);
    f.Key(QStringLiteral("DELIVERY-DATE-MONTH-Y"), wishY);
    f.Key(QStringLiteral("DELIVERY-DATE-DAY-X"), day.rightEdge);
    f.Key(QStringLiteral("DELIVERY-DATE-DAY-Y"), wishY);
    f.Blank();
}

void TimeSlot(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    Caption(s, sheet, s.R(kSplit, 27, 136, 40), {QStringLiteral("時間帯"), QStringLiteral("指定")}, s.H(3));
    const QStringList captions = {QStringLiteral("指定なし"), QStringLiteral("午前中"), QStringLiteral("14-16時"),
                               QStringLiteral("16-18時"), QStringLiteral("18-20時"), QStringLiteral("19-21時")};
    // The slots' codes in the keys, after "指定なし"; the same carriers' set as the captions.
    const QStringList codes = {QStringLiteral("0812"), QStringLiteral("1416"), QStringLiteral("1618"),
                               QStringLiteral("1820"), QStringLiteral("1921")};
    // Six check boxes in a 3 x 2 grid: caption i goes to column i % 3 and row i / 3, so i 4
    // ("18-20時") sits at x 151.5, y 36.5.
    const double columns[] = {s.X(138.5), s.X(151.5), s.X(164)};
    const double rows[] = {s.Y(30.5), s.Y(36.5)};
    const double tick = s.X(3);
    for (int i = 0; i < captions.size(); ++i) {
        const double x = columns[i % 3];
        const double y = rows[i / 3];
        sheet.Box(x, y, tick, tick);
        sheet.Text(captions[i], x + tick / 2 + s.X(0.6), y, s.H(2), Anchor::LeftMiddle, kFace);
    }
    f.Comment(QStringLiteral("時間帯指定：「指定なし」の四角の中央にチェックを印字"));
    f.Key(QStringLiteral("CHECKBOX1"), 1);
    f.Key(QStringLiteral("CHECKBOX1-H"), s.H(3));
    // The "指定なし" box is index 0, at the first column and first row.
    f.Key(QStringLiteral("CHECKBOX1-X"), columns[0]);
    f.Key(QStringLiteral("CHECKBOX1-Y"), rows[0]);
    f.Comment(QStringLiteral("時間帯：選んだ時間帯の四角の中央にチェックを印字（四角のない時間帯は手で記入）"));
    f.Key(QStringLiteral("TIMESLOT-H"), s.H(3));
    // Starts at 1 because index 0 has its own CHECKBOX1 key; codes[i - 1] belongs to captions[i],
    // so the two lists must stay in step.
    for (int i = 1; i < captions.size(); ++i) {
        f.Key(QStringLiteral("TIMESLOT-%1-X").arg(codes[i - 1]), columns[i % 3]);
        f.Key(QStringLiteral("TIMESLOT-%1-Y").arg(codes[i - 1]), rows[i / 3]);
    }
    f.Blank();
}

void Contents(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    const QRectF band = s.R(kSplit, 40, 124, 70);
    sheet.Tint(band);
    sheet.VRule(band.right(), band.top(), band.bottom(), 1);
    sheet.HRule(band.left(), s.X(kRight), band.bottom(), 1);
    sheet.VerticalText(QStringLiteral("品名"), band.center().x(), band.center().y() - s.H(2.5), s.H(3.5), s.H(5), kFace);
    f.Comment(QStringLiteral("品名：4 行、X=左端"));
    // Four line middles 7 base mm apart inside the band from 40 to 70.
    const double middles[] = {44.5, 51.5, 58.5, 65.5};
    for (int i = 0; i < 4; ++i) {
        TextLine(s, sheet, f, QStringLiteral("CONTENT%1").arg(i + 1), s.X(126), s.Y(middles[i]), s.H(4), s.X(125.5),
                 s.X(173.5), RuleStyle::Dotted);
    }
    f.Blank();
}

void CashOnDelivery(const PaperDesign& d, const Scale& s, FormSheet& sheet, LayoutFile& f) {
    Caption(s, sheet, s.R(kSplit, 70, 133, 80), {QStringLiteral("代引"), QStringLiteral("金額")}, s.H(3));
    const double y = s.Y(75);
    f.Comment(QStringLiteral("代引金額：%1 枠、右詰めで印字").arg(d.codBoxes));
    f.Key(QStringLiteral("TO-POD"), 1);
    // The box count comes from the paper: 7 on the 178 x 108 paper and 6 on the 200 x 120 one.
    const BoxRow row{135, 5, 7, d.codBoxes};
    const QVector<double> middles = Boxes(s, sheet, f, QStringLiteral("TO-POD"), row, y, s.H(4.5));
    // The scaled box width is taken from the spacing of two middles, so at least two boxes are
    // needed.
    const double boxWidth = middles[1] - middles[0];
    sheet.Text(QStringLiteral("円"), middles.back() + boxWidth / 2 + s.X(0.8), y, s.H(3.5), Anchor::LeftMiddle, kFace);
    // Thousands marks under the box borders, counted from the right.
    const double bottom = y + s.Y(3.5);
    // A mark every third digit from the right at the left border of that box: with 7 boxes at
    // middles 4 and 1, i.e. between the 3rd and 4th and between the 6th and 7th digit from the
    // right; with 6 boxes only at middle 3.
    for (int digitsRight = 3; digitsRight < d.codBoxes; digitsRight += 3) {
        const double x = middles[d.codBoxes - digitsRight] - boxWidth / 2;
        sheet.VRule(x, bottom, bottom + s.Y(1.2), 3);
    }
    f.Blank();
}

void Quantity(const Scale& s, FormSheet& sheet, LayoutFile& f) {
    Caption(s, sheet, s.R(kSplit, 80, 133, 89), {QStringLiteral("個数")}, s.H(3));
    const double y = s.Y(84.5);
    f.Comment(QStringLiteral("個数：3 枠、右詰めで印字"));
    f.Key(QStringLiteral("QUANTITY"), 1);
    const QVector<double> middles = Boxes(s, sheet, f, QStringLiteral("QUANTITY"), {135, 5, 6.5, 3}, y, s.H(4.5));
    // 3.3 mm from the last middle is half a 5 mm box plus a 0.8 mm space.
    sheet.Text(QStringLiteral("個"), middles.back() + s.X(3.3), y, s.H(3.5), Anchor::LeftMiddle, kFace);
    f.Blank();
}

void Footer(const Scale& s, FormSheet& sheet) {
    sheet.Text(QStringLiteral("備考"), s.X(120), s.Y(92), s.H(2.5), Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("※お届け先・ご依頼主の電話番号は必ずご記入ください。"), s.X(6), s.Y(98.5), s.H(2.4),
               Anchor::LeftMiddle, kFace);
    sheet.Text(QStringLiteral("※代金引換の場合は代引金額欄にご記入ください。"), s.X(6), s.Y(102), s.H(2.4),
               Anchor::LeftMiddle, kFace);
}

}  // namespace

void DrawDeliverySlip(const PaperDesign& d, FormSheet& sheet, LayoutFile& f) {
    // Separate x and y factors, so a paper of another aspect ratio stretches the slip unevenly.
    const Scale s{d.widthMm / kBaseWidth, d.heightMm / kBaseHeight};
    // The call order sets the order of the sections in the layout file.
    Header(d, s, sheet, f);
    Party(s, sheet, f,
          {QStringLiteral("TO"), QStringLiteral("お届け先"), QStringLiteral("お届け先"), 11, 57, 17, {26.5, 33, 39.5},
           50, 6, true});
    Contents(s, sheet, f);
    CashOnDelivery(d, s, sheet, f);
    f.Comment(QStringLiteral("ご依頼主（発送元）：1 で「印字する」をチェック"));
    // The sender switch is written between the amount and the sender's own keys.
    f.Key(QStringLiteral("SHIPPER"), 1);
    f.Blank();
    Party(s, sheet, f,
          {QStringLiteral("FROM"), QStringLiteral("ご依頼主"), QStringLiteral("ご依頼主"), 57, 95, 62, {72, 78.5}, 88.5,
           5, false});
    Dates(s, sheet, f);
    TimeSlot(s, sheet, f);
    Quantity(s, sheet, f);
    Footer(s, sheet);
}
