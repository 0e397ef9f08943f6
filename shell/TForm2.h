#pragma once

#include <QWidget>

class ImageView;

// The image window: one image view filling the window. Closing it only hides it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    ImageView* Image() const { return image_; }

private:
    ImageView* image_;
};
