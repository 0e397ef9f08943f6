#pragma once

#include <QImage>
#include <QWidget>

// Shows an image stretched proportionally from the top-left corner: as large as the widget allows
// without changing its proportions. A double click is reported.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }
    // Where the image is drawn inside the widget.
    QRect ImageRect() const;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
};
