#pragma once
// Draft preview of a text print: the text without printer control codes,
// in windows of 32000 characters, with print (raw job), save to file and a
// plain HTML page.
#include "platform/ui/VqForm.h"

#include <QStringList>
#include <optional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace reports {

// A form of its own (the form runtime): Enter moves on, Alt+X presses Exit.
class frmDosEDit : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmDosEDit(QWidget* parent = nullptr);

    std::optional<QStringList> Coll;   // the lines to show; else FLNAME
    QString FLNAME;

    // Loads the source; call after setting Coll or FLNAME (showEvent does it too).
    void loadSource();
    static QString replacePrinChar(const QString& strInp);
    // The text without any printer control sequence or control character.
    static QString stripPrinterCodes(const QString& text);

    // The buttons' work, callable directly.
    void printText();
    void saveToFile();
    void saveHtml();
    void next();
    void back();

    qint64 position() const { return m_position; }
    const QString& text() const { return m_text; }

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdHTML = nullptr;
    QPushButton* cmdback = nullptr;
    QPushButton* cmdnext = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString sourceText() const;   // printer sequences kept
    void showWindow();
    QString m_text;
    qint64 m_pageSize = 32000;
    qint64 m_position = 1;
    bool m_loaded = false;
};

}  // namespace reports
