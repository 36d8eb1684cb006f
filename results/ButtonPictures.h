// The pictures of the picture buttons of the print windows, drawn here.
#pragma once

#include <QPixmap>
#include <QString>

// A red cross with the words for closing the window and going back.
QPixmap ClosePicture();
// A page under a magnifying glass: the print preview.
QPixmap PreviewPicture();
// A printer: the print.
QPixmap PrintPicture();
// A banner with `caption`, `width` pixels wide.
QPixmap BannerPicture(const QString& caption, int width);
