// Writes the user manual: reads the manual's source (Markdown, UTF-8) and
// prints it to a PDF file with A4 pages, page numbers and a font with Greek
// letters.
//
// Usage: make_manual <source.md> <output.pdf>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual <source.md> <output.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    // The document is made in memory, then written to a temporary file beside
    // the manual and renamed over it once whole, so a build stopped half-way
    // never leaves a cut manual behind.
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("Vantora - Εγχειρίδιο Προγράμματος"));
    pdf.setCreator(QStringLiteral("Vantora"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    pdf.setResolution(300);

    QTextDocument doc;
    // Lay the text out in the writer's resolution, so point sizes are true.
    doc.documentLayout()->setPaintDevice(&pdf);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral("h1 { color: #1f3c6e; } h2 { color: #1f3c6e; } "
                                            "td, th { padding: 3px; }"));
    doc.setMarkdown(markdown);

    QPainter painter;
    if (!painter.begin(&pdf)) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    // Lay the text out on pages of the writer's paint area, leaving room at
    // the foot of each page for its number.
    const QRectF area = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const qreal footer = pdf.resolution() * 0.4;
    const QSizeF pageSize(area.width(), area.height() - footer);
    doc.setPageSize(pageSize);
    const int pages = doc.pageCount();
    for (int page = 0; page < pages && page < 500; ++page) {
        if (page > 0) pdf.newPage();
        painter.save();
        painter.translate(0, -page * pageSize.height());
        doc.drawContents(&painter, QRectF(0, page * pageSize.height(), pageSize.width(), pageSize.height()));
        painter.restore();
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        painter.drawText(QRectF(0, area.height() - footer, area.width(), footer),
                         Qt::AlignCenter,
                         QStringLiteral("Vantora — %1 / %2").arg(page + 1).arg(pages));
    }
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!painter.end() || !output.open(QIODevice::WriteOnly) || output.write(document) != document.size()
        || !output.commit()) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
