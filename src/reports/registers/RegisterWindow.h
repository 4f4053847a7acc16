#pragma once
// What the store register and the issue register windows share: the
// parameter, settings and column-chooser panels, the register grid with its
// totals, the print frame, the panel keys, the range lookups and the
// opening of a document from a line.
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"
#include "reports/registers/RegisterCore.h"
#include "reports/salereg/PartReading.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace ui { class FlexGrid; }

namespace registers {

class RegisterWindow : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit RegisterWindow(QWidget* parent, int colcount);
    ~RegisterWindow() override;

    QString xxtc;
    int colcount;

    // parameter panel
    QGroupBox* salframe;
    QLineEdit* txtStoreCode;
    QRadioButton* Optdate;
    QRadioButton* Optbill;
    QDateEdit* fdate;
    QDateEdit* tdate;
    QLineEdit* Txtfbill;
    QLineEdit* Txttbill;
    QLineEdit* Txtfitem;
    QLineEdit* Txttitem;
    QCheckBox* Chkitem;
    QPushButton* Command1;
    // settings panel
    QGroupBox* frmdec;
    QComboBox* cmbWrap;
    QComboBox* cmbdec;
    QRadioButton* Optall;
    QRadioButton* Optmarked;
    QRadioButton* Optunmarked;
    QPushButton* cmdmarkref;
    // additional fields panel
    QGroupBox* frmAdditional;
    ui::FlexGrid* PurSaleGrid;
    QPushButton* cmdSettings;
    QPushButton* cmdLoad;
    QPushButton* Command5;
    // the rest
    QGroupBox* oframe;
    QPushButton* Command2;
    QPushButton* refbuton;
    QPushButton* Command3;
    QCheckBox* Chksum;
    ui::FlexGrid* Fgrid;
    QLineEdit* tottext;
    QLabel* totlabel;
    QLineEdit* TXTQTY;
    QLabel* Label8;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label11;
    controls::PrintFrame* PrintFrame1;

    void printreport(QVector<short>& args) override;
    virtual void printregister(int mode) = 0;
    virtual void refform() = 0;
    // The grid as the print reads it, row 0 the captions.
    QVector<QVector<QString>> gridText() const;
    // The store the last run listed: a drilled document opens for that store.
    QString runStore;
    // True while parts of the register shown are still to be read.
    bool reading() const { return pending(); }

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    virtual void load() = 0;
    // Puts the rows of a run from index `from` on into the register grid,
    // row i at grid row firstRow + i.
    void showRows(const QVector<GridRow>& rows, int from, int firstRow, int cols);
    // Draws again the rows shown before whose cells a later part changed
    // (updated[done] on); done then counts them all.
    void showUpdated(const QVector<GridRow>& rows, const QVector<int>& updated, int& done, int shown, int firstRow,
                     int cols);
    void openFromLine();
    void lookupStore(bool& cancel, bool holdWhenBlank);
    void lookupBill(QLineEdit* box, bool& cancel);
    void lookupCodeIn(QLineEdit* box, const QString& table, const QString& caption);
    Mark markChoice() const;
    // The selection of the shared panel: transaction, store, period or bills, items, mark, summary.
    void readParams(RegisterParams& p) const;
    void toggleMark();
    QVBoxLayout* paramLayout;
    QWidget* extraParams;   // the subclass's own range rows

    // The register shown is read in parts: the first screen at Show, the
    // rest on later turns of the event loop. The subclass holds the run.
    using PartRead = std::function<void(db::Connection&, int)>;
    // What reads the run's next lines (at least n; INT_MAX: all the rest).
    virtual PartRead partRead() const = 0;
    // What reads the rest's one statement while the window goes on (empty
    // when it is read or there is none).
    virtual std::function<void(db::Connection&)> restRead() const = 0;
    virtual bool pending() const = 0;
    // The three above for a subclass whose run is shared with the reads aside.
    template <typename Run>
    static PartRead partReadOf(const std::shared_ptr<Run>& run)
    {
        return [run](db::Connection& c, int lines) { run->readMore(c, lines); };
    }
    template <typename Run>
    static std::function<void(db::Connection&)> restReadOf(const std::shared_ptr<Run>& run)
    {
        if (!run || !run->restToRead())
            return {};
        return [run](db::Connection& c) { run->readRest(c); };
    }
    template <typename Run>
    static bool pendingOf(const std::shared_ptr<Run>& run)
    {
        return run && !run->done();
    }
    // Shows the rows read since the last call; the totals once all are in.
    virtual void showPart() = 0;
    virtual void showTotals() = 0;
    // Reads a new run's first screen on a link aside; false when the read
    // was cancelled or failed.
    bool readFirstPart(const QString& caption, const std::function<void(db::Connection&)>& first);
    // Shows the run's first screen; the rest follows on the timer.
    void showFirstPart();
    // Reads what is left at once (before a print); false when cancelled or failed.
    bool readRest();
    void stopReading();

private:
    struct RestFetch;
    bool readTurn();
    // Waits for the rest being read aside; false when its read failed.
    bool restFetched();
    bool m_loaded = false;
    std::shared_ptr<RestFetch> m_fetch;
    QString m_caption;
    reports::PartReader m_reader{this, QStringLiteral("RegisterWindow.readTurn"), [this] { return readTurn(); }};
};

}  // namespace registers
