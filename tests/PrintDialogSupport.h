// Operating the printer dialog in a test: the printer picked and, for the
// "PDF" printer, the file in the dialog's output-file field.
#pragma once

#include "TestSupport.h"
#include "platform/Printers.h"

#include <QPrintDialog>
#include <QPrinter>

// A modal step for the printer dialog: picks the "PDF" printer; `proposed`
// receives the file the output-file field proposes, and `path`, when given,
// is typed over it. Then the dialog is accepted.
inline ModalScript::Step PdfPrinterWrites(const QString& path, QString* proposed = nullptr)
{
    return [path, proposed](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr) << dialog.objectName().toStdString();
        dialog.setProperty(platform::kPrintDialogPrinterProperty, platform::kPdfPrinterName);
        if (print->printer()->outputFormat() != QPrinter::PdfFormat)
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
        if (proposed)
            *proposed = print->printer()->outputFileName();
        if (!path.isEmpty())
            print->printer()->setOutputFileName(path);
        dialog.done(QDialog::Accepted);
    };
}
