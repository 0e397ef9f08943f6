#pragma once

#include <QWidget>

#include <functional>

class ImageView;

// The image window: one image view filling the window. Closing it only hides it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    ImageView* Image() const { return image_; }
    // Runs after every change of the window's size, once the image view has its new size.
    void OnResized(std::function<void()> handler) { onResized_ = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onResized_;
    ImageView* image_;
};
