#pragma once
// A window's help: the small mark "i" that shows a frame holding a help text
// and a "Hide" button. The mark takes the focus like a button, so Tab and
// Space reach the help from the keyboard; Hide (or Esc on it) puts the frame
// away and hands the focus back to the mark.
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace controls {

struct HelpPanelNames {
    const char* mark;    // the "i"
    const char* frame;
    const char* text;
    const char* hide;    // "Hide"
};

class HelpPanel {
public:
    // The frame starts hidden; the caller places the mark and the frame in
    // its layout. The text shows word-wrapped.
    HelpPanel(QWidget* parent, const HelpPanelNames& names, const QString& text);

    void show();
    void hide();
    bool isShown() const;

    QPushButton* mark = nullptr;
    QFrame* frame = nullptr;
    QLabel* text = nullptr;
    QPushButton* hideButton = nullptr;

private:
    QString m_text;
};

} // namespace controls
