#include "base/Controls.h"

#include "base/AppError.h"

#include <algorithm>

void Controls::Check(const QString& name) const {
    if (!names_.contains(name)) throw AppError(QStringLiteral("コントロール「%1」はフォームにありません").arg(name));
}

Controls::Entry& Controls::At(const QString& name) {
    Check(name);
    return entries_[name];
}

const Controls::Entry* Controls::Find(const QString& name) const {
    Check(name);
    auto it = entries_.constFind(name);
    return it == entries_.cend() ? nullptr : &it.value();
}

void Controls::Notify(const QString& name, Property property) {
    if (observer_) observer_(name, property);
}

void Controls::Run(const std::vector<Handler>& handlers) {
    // Copy first: a handler may register more handlers or touch this entry.
    const std::vector<Handler> copy = handlers;
    for (const Handler& handler : copy) handler();
}

QString Controls::Text(const QString& name) const {
    const Entry* e = Find(name);
    if (!e) return {};
    if (!e->items.isEmpty() || e->currentIndex >= 0)
        return (e->currentIndex >= 0 && e->currentIndex < e->items.size()) ? e->items[e->currentIndex]
                                                                            : e->text;
    return e->text;
}

void Controls::SetText(const QString& name, const QString& text) {
    Entry& e = At(name);
    if (e.text == text) return;
    e.text = text;
    Notify(name, Property::Text);
    Run(At(name).textHandlers);
}

void Controls::Edit(const QString& name, const QString& text) {
    if (At(name).text == text) return;
    SetText(name, text);
    Run(At(name).editHandlers);
}

bool Controls::Enabled(const QString& name) const {
    const Entry* e = Find(name);
    return e ? e->enabled : true;
}

void Controls::SetEnabled(const QString& name, bool enabled) {
    Entry& e = At(name);
    if (e.enabled == enabled) return;
    e.enabled = enabled;
    Notify(name, Property::Enabled);
}

void Controls::SetEnabled(std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names) SetEnabled(QString::fromLatin1(name), enabled);
}

bool Controls::Visible(const QString& name) const {
    const Entry* e = Find(name);
    return e ? e->visible : true;
}

void Controls::SetVisible(const QString& name, bool visible) {
    Entry& e = At(name);
    if (e.visible == visible) return;
    e.visible = visible;
    Notify(name, Property::Visible);
}

void Controls::SetFocus(const QString& name) {
    At(name);
    focused_ = name;
    Notify(name, Property::Focus);
}

bool Controls::Checked(const QString& name) const {
    const Entry* e = Find(name);
    return e ? e->checked : false;
}

void Controls::SetChecked(const QString& name, bool checked) {
    Entry& e = At(name);
    if (e.checked == checked) return;
    e.checked = checked;
    Notify(name, Property::Checked);
    Run(At(name).toggleHandlers);
}

Controls::UpDownRange Controls::UpDown(const QString& name) const {
    const Entry* e = Find(name);
    return e ? e->upDown : UpDownRange{};
}

void Controls::SetUpDown(const QString& name, const UpDownRange& range) {
    At(name).upDown = range;
    Notify(name, Property::UpDown);
}

void Controls::SetPosition(const QString& name, int position) {
    UpDownRange& r = At(name).upDown;
    r.position = std::clamp(position, std::min(r.min, r.max), std::max(r.min, r.max));
    Notify(name, Property::UpDown);
}

void Controls::ClickUpDown(const QString& name, Direction direction) {
    UpDownRange& r = At(name).upDown;
    const long long step = direction == Direction::Up ? r.increment : -static_cast<long long>(r.increment);
    long long next = r.position + step;
    if (next > r.max || next < r.min) {
        if (!r.wrap) return;
        next = next > r.max ? r.min : r.max;
    }
    r.position = static_cast<int>(next);
    Notify(name, Property::UpDown);
    const std::vector<ClickHandler> copy = At(name).clickHandlers;
    for (const ClickHandler& handler : copy) handler(direction);
}

QStringList Controls::Items(const QString& name) const {
    const Entry* e = Find(name);
    return e ? e->items : QStringList{};
}

void Controls::SetItems(const QString& name, const QStringList& items) {
    Entry& e = At(name);
    e.items = items;
    e.currentIndex = -1;
    Notify(name, Property::Items);
}

int Controls::CurrentIndex(const QString& name) const {
    const Entry* e = Find(name);
    return e ? e->currentIndex : -1;
}

void Controls::SetCurrentIndex(const QString& name, int index) {
    Entry& e = At(name);
    e.currentIndex = (index >= 0 && index < e.items.size()) ? index : -1;
    Notify(name, Property::CurrentIndex);
}

void Controls::Click(const QString& name) { Run(At(name).buttonHandlers); }

void Controls::Activate(const QString& name, int index) {
    SetCurrentIndex(name, index);
    Run(At(name).activateHandlers);
}

void Controls::OnClicked(const QString& name, Handler handler) {
    At(name).buttonHandlers.push_back(std::move(handler));
}

void Controls::OnActivated(const QString& name, Handler handler) {
    At(name).activateHandlers.push_back(std::move(handler));
}

void Controls::OnTextChanged(const QString& name, Handler handler) {
    At(name).textHandlers.push_back(std::move(handler));
}

void Controls::OnEdited(const QString& name, Handler handler) {
    At(name).editHandlers.push_back(std::move(handler));
}

void Controls::OnToggled(const QString& name, Handler handler) {
    At(name).toggleHandlers.push_back(std::move(handler));
}

void Controls::OnUpDownClick(const QString& name, ClickHandler handler) {
    At(name).clickHandlers.push_back(std::move(handler));
}
