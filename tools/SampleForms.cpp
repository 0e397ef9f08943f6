#include "tools/SampleForms.h"

void WriteLayoutHeader(const PaperDesign& d, const QString& anchors, LayoutFile& f) {
    const QString rule(64, u'=');
    f.Comment(rule);
    f.Comment(QStringLiteral("用紙定義ファイル  %1").arg(d.displayName));
    f.Comment(QStringLiteral("用紙サイズ %1×%2mm（用紙画像は 180dpi）").arg(FormatMm(d.widthMm), FormatMm(d.heightMm)));
    f.Comment(QStringLiteral("位置・文字高さの単位は mm。原点は用紙の左上隅、X は右へ、Y は下へ。"));
    f.Comment(anchors);
    f.Comment(rule);
    f.Key(QStringLiteral("FORM"), d.displayName);
    f.Blank();
    f.Comment(QStringLiteral("印字位置の補正（プリンタの紙送りずれをここで調整する）"));
    f.Key(QStringLiteral("COV-X"), 0.0, QStringLiteral("右へずらす量"));
    f.Key(QStringLiteral("COV-Y"), 0.0, QStringLiteral("下へずらす量"));
    f.Blank();
}
