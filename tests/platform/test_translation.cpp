// Qt's own dialogs speak Greek: the translation built into the program is
// loaded by the test program as by the program, and the file dialog, the
// print preview and the printer dialog show their captions and buttons in
// Greek, the overwrite question of the PDF file included.
#include "TestSupport.h"
#include "platform/FileDialogs.h"
#include "platform/Printers.h"
#include "platform/Sheet.h"
#include "platform/Translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// QCoreApplication::translate hands back the source text itself when no loaded translation has the
// pair, so a missing entry shows up below as English in place of Greek.
QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

} // namespace

TEST(QtTranslation, IsLoadedAtStartAndGivesQtsTextsInGreek)
{
    // A repeated call must still report success, not only the one that did the loading.
    EXPECT_TRUE(platform::InstallQtTranslation());   // loaded by the test program's start already
    // Context and source are the lookup key and must match Qt's own strings exactly, with "&",
    // "%1" and line breaks. QT_LAYOUT_DIRECTION is a key, not a caption: without a translation it
    // would come back as "QT_LAYOUT_DIRECTION", with one it gives "LTR", from which Qt takes the
    // layout direction.
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"QPlatformTheme", "Cancel", "Άκυρο"},
        {"QPlatformTheme", "&Yes", "&Ναι"},
        {"QPlatformTheme", "&No", "Ό&χι"},
        {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?",
         "Το Αρχείο %1 υπάρχει ήδη.\nΘέλετε να το αντικαταστήσετε;"},
        {"QPrintDialog", "Print", "Εκτύπωση"},
        {"QPrintPreviewDialog", "Print Preview", "Προεπισκόπηση Εκτύπωσης"},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
         "Το %1 υπάρχει ήδη.\nΘέλετε να το αντικαταστήσετε;"},
        {"QIODevice", "No such file or directory", "Ο φάκελος ή το αρχείο δεν υπάρχει"},
        {"QGuiApplication", "QT_LAYOUT_DIRECTION", "LTR"},
    };
    for (const auto& [context, source, greek] : texts)
        EXPECT_EQ(Tr(context, source), QString::fromUtf8(greek)) << context << " / " << source;
}

TEST(QtTranslation, TheSaveAsDialogReadsGreek)
{
    TestFolder folder;
    QString save, cancel, name;
    // Set up before the call that opens the dialog, since that call returns only once the dialog
    // is closed. The texts are copied into locals here and compared after it.
    ModalScript modal{[&](QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(files, nullptr);
        // "buttonBox" and "fileNameLabel" are object names inside Qt's own widget dialog. A native
        // system dialog would have no such children to find.
        auto* box = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(box, nullptr);
        // button() gives null when the box has no standard Save button; the first button's text is
        // taken then.
        save = box->button(QDialogButtonBox::Save) ? box->button(QDialogButtonBox::Save)->text()
                                                   : box->buttons().value(0)->text();
        cancel = box->button(QDialogButtonBox::Cancel)->text();
        auto* label = files->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(label, nullptr);
        name = label->text();
        // Cancelling comes after the texts are read, and makes AskSaveFileName return the empty
        // name expected below.
        d.reject();
    }};
    EXPECT_TRUE(platform::AskSaveFileName(nullptr, QStringLiteral("Αρχείο"), folder.path(), QString(),
                                          QStringLiteral("PDF (*.pdf)"))
                    .isEmpty());
    EXPECT_EQ(save, QStringLiteral("&Αποθήκευση"));
    EXPECT_EQ(cancel, QStringLiteral("Άκυρο"));
    EXPECT_EQ(name, QStringLiteral("Ό&νομα Αρχείου:"));
}

TEST(QtTranslation, ThePrintPreviewAndThePrinterDialogReadGreek)
{
    platform::Sheet sheet;
    ASSERT_TRUE(sheet.OpenText(R"({ "cells": [ { "at": "A1", "text": "Σελίδα" } ] })", QStringLiteral("test")));
    QString previewTitle;
    QStringList actions;
    ModalScript modal{[&](QDialog& d) {
        ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(&d), nullptr);
        previewTitle = d.windowTitle();
        // The search goes through all nested children, so the list may hold more than the five
        // texts sought; hence contains() and no comparison of whole lists.
        for (const QAction* a : d.findChildren<QAction*>())
            actions << a->text();
        d.reject();
    }};
    sheet.Preview(nullptr);
    EXPECT_EQ(previewTitle, QStringLiteral("Προεπισκόπηση Εκτύπωσης"));
    for (const char* text : {"Επόμενη Σελίδα", "Προηγούμενη Σελίδα", "Μεγέθυνση", "Εκτύπωση", "Διαμόρφωση Σελίδας"})
        EXPECT_TRUE(actions.contains(QString::fromUtf8(text))) << text << " in " << actions.join(" | ").toStdString();

    // One fixed printer, also the default, keeps the dialog independent of the printers installed
    // on the machine.
    platform::SetTestPrinters({{platform::kPdfPrinterName, QStringLiteral("PDF,FILE:")}}, platform::kPdfPrinterName);
    QString printTitle;
    // The same script object serves the second dialog, with its steps replaced before that dialog
    // opens.
    modal.steps = {[&](QDialog& d) {
        ASSERT_NE(qobject_cast<QPrintDialog*>(&d), nullptr);
        printTitle = d.windowTitle();
        d.reject();
    }};
    QString printer = platform::kPdfPrinterName;
    QPrinter settings;
    EXPECT_FALSE(platform::ExecPrintDialog(printer, settings, nullptr));
    // The checks since SetTestPrinters in this body are EXPECTs, which don't leave the test on
    // failure, so the printer list is reset for later tests.
    platform::ClearTestPrinters();
    EXPECT_EQ(printTitle, QStringLiteral("Εκτύπωση"));
}
