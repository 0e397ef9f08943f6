#pragma once

#include <QString>
#include <QStringList>

struct Session;

// The font list ComboBox2 and the font of each paper kind.

// The position of the first entry equal to `text`, letter case ignored; -1 when none.
int IndexIgnoringCase(const QString& text, const QStringList& list);

// Whether a face of that name is installed, named in any of its languages (letter case ignored).
bool FontIsInstalled(const QString& name);
// The face used in place of a remembered font that is not installed: "ＭＳ 明朝" where it is,
// else the system's standard Japanese serif face.
QString FallbackFontName();

// The families the three list buttons offer, in the order the system reports them.
QStringList JapaneseFontFamilies();  // Japanese writing system, no vertical "@" variants
QStringList AllFontFamilies();       // every family: a print job carries its fonts with it
QStringList ScalableFontFamilies();  // outline fonts of every script, no "@" names

// Height of one entry of the font list: Trunc(14 x dpi / 72) + 7 pixels (25 at 96 dpi).
int FontEntryHeight(int dpi);
constexpr int kFontEntryPoints = 14;
constexpr int kFontListVisibleEntries = 23;

// The printer page's font name, or `fallback` while the session has no printer.
QString PrinterFontName(const Session& session, const QString& fallback = QString());
// Sets the printer page's font name, selects the same entry in the list (none when it lacks it)
// and shows the name in Edit42. Paper selection and the start-up use it.
void UseFontOfKind(Session& session, const QString& name);

// The printer page's font name alone (the list and Edit42 follow later at start-up).
void SetPrinterFontName(Session& session, const QString& name);
// The face of the slips wherever choosing a font in the list sets it: the printer page's face
// and the preview's, which the character boxes are measured in.
void UseSlipFace(Session& session, const QString& face);
// "日本語フォントのリスト": the Japanese families, the printer page's font selected among them.
void ListJapaneseFonts(Session& session);

// "日本語フォントのリスト", "現在のフォントと印刷可能なフォントのリスト", "縦ﾌｫﾝﾄ除外･ｿｰﾄ" and the
// choice of an entry.
void RegisterFontHandlers(Session& session);
