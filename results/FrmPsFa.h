// The fresh-air loads box: the sensible and latent loads that the fresh air
// brings to the coil, with the load-unit captions of the results window.
#pragma once

#include "shell/ValueFormats.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmPsFa : public QDialog {
    Q_OBJECT
public:
    // The captions as the results window's load boxes read when the box opens.
    FrmPsFa(const QString& sensUnit, const QString& latUnit, double sensLoad, double latLoad, Shown reading,
            QWidget* parent = nullptr);

    QLabel *Text1, *Text4;
    QLineEdit *Text2, *Text3, *Text5, *Text6;
    QPushButton* SSCommand1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
