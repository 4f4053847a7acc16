#pragma once
// "Room Selection": a wall of room buttons for an admitted patient, vacant
// and occupied rooms told apart, narrowed by category and floor, sorted on
// a key; the room with the focus shows its details. A click confirmed with
// Yes chooses the room: quite True and roomcode set. Esc or the close box
// end with nothing chosen.
#include "patient/rooms/roomlist.h"
#include "platform/ui/VqForm.h"

#include <QHash>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace vqCOMMON {

class frmroomselection : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmroomselection(QWidget* parent = nullptr);
    ~frmroomselection() override;

    // In: set before the dialog loads.
    QString OccupiedRoom;            // quoted, escaped codes joined by commas
    bool isbabycaught = false;
    bool showonlyEmergencyroom = false;
    // Out.
    QString roomcode;
    bool quite = false;

    void loadRoomButtons();
    void clearRoomButtons(bool enable);
    QList<QPushButton*> roomButtons() const { return m_buttons; }
    QString detailText() const;
    QScrollArea* roomArea() const { return Picture3; }

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Fills the filter lists.
    void loadOnce() override;

private:
    bool colourMode() const;
    void enableFilters(bool on);
    void choose(QPushButton* b);
    void showDetail(QPushButton* b);
    void clearDetail(QPushButton* b);
    bool occupied(const QPushButton* b) const;

    bool m_firstActivate = true;
    QHash<QString, clsroomdescription> roomDetails;
    QList<QPushButton*> m_buttons;

    QDateEdit* zuuptodate;
    QComboBox* cmbrtypename;
    QComboBox* cmbrtype;
    QComboBox* cmbfloor;
    QComboBox* cmbsorton;
    QCheckBox* chkvacantroom;
    QPushButton* cmdrefresh;
    QPushButton* cmdcancel;
    QLabel* PICVACANT;
    QLabel* PICOCC;
    QLabel* lblmain;
    QScrollArea* Picture3;
    QWidget* m_wall;
    QObject* m_watch;
};

} // namespace vqCOMMON
