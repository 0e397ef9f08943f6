#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct LayoutCounters;
struct Session;

// The items of a slip that the paper editor shows and moves: each is drawn by one placement of
// the slip's composition chain and has the layout keys whose names begin with its prefixes
// ("TO_POSTCODE" has "[TO-POSTCODE]", "[TO-POSTCODE-H]", "[TO-POSTCODE-Y]", "[TO-POSTCODE-X1]"...).

struct LayoutItem {
    QString caption;                      // as the page calls the item
    std::function<void(Session&)> place;  // the chain's placement that draws it; none for a mark at its position
    QString enabledBy;     // the input field whose enabled state decides whether the chain draws it; empty: always
    QStringList prefixes;  // field names of the layout record
    QStringList keys{};    // for the free texts and lines: their numbered keys, instead of prefixes
    QString wordsKey{};    // a free text's "[TEXT_n-STR]"; empty for the others
};

// What a key sets, from the end of its name.
enum class KeyRole { Switch, X, Y, Size };

struct ItemKey {
    QString key;  // "[TO-POSTCODE-X1]"
    KeyRole role;
    int box = 0;  // the box's number for "-X1".."-X13" of a row of boxes; 0 otherwise
};

// Whether a position key is horizontal ("-X", "-X1", "-X2"...); otherwise it is vertical.
bool IsHorizontalKey(const QString& key);

// The items of a paper kind (PaperKind::Receipt or PaperKind::Delivery) in the chain's order: a
// receipt's free texts and lines as many as its layout has, then the print offset of the whole
// form ("[COV-X]", "[COV-Y]"), which the preview does not draw and the editor shows as a mark.
std::vector<LayoutItem> LayoutItemsOf(const QString& kind, const LayoutCounters& counters);

// The number keys of an item, in the layout record's order.
std::vector<ItemKey> KeysOf(const QString& kind, const LayoutItem& item);

// The keys of the item's row of boxes ("-X1", "-X2", ... of at least three boxes), by box number;
// empty for an item without one.
std::vector<ItemKey> BoxKeysOf(const QString& kind, const LayoutItem& item);
