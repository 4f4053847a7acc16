#pragma once
// The print frame of the report forms: the user picks an output and asks for
// the report; the frame calls its host form's printreport with the output
// type as the first element of args. Close asks the host to close.
#include <QFrame>
#include <QVector>

class QComboBox;
class QPushButton;

namespace controls {

// What a form hosting a print frame offers it.
class PrintFrameHost {
public:
    virtual ~PrintFrameHost() = default;
    // args[0] is the output type of the report writer (0/2 graphic, 1 text,
    // 3 text preview, 4 HTML, 100 grid viewer).
    virtual void printreport(QVector<short>& args) = 0;
};

class PrintFrame : public QFrame {
    Q_OBJECT
public:
    explicit PrintFrame(QWidget* parent = nullptr);

    void setHostForm(PrintFrameHost* host) { m_host = host; }
    PrintFrameHost* hostForm() const { return m_host; }

    // The output type chosen in the frame.
    int outputType() const;
    void setOutputType(int type);
    // Asks the host for the report with the chosen output; an error raised
    // there is shown and does not leave the frame.
    void requestOutput();

signals:
    void CloseRequested();

private:
    PrintFrameHost* m_host = nullptr;
    QComboBox* cboOutput;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
};

} // namespace controls
