#pragma once
// "Room Status": every room in one grid, a line per floor and room type,
// each room coloured vacant, occupied or not in use. Enter or a double click
// on a room chooses it (quit True, roomcode); Exit or Esc choose nothing.
#include "platform/ui/VqForm.h"

class QPushButton;

namespace ui { class FlexGrid; }

namespace vqCOMMON {

class frmRoomStatus : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmRoomStatus(QWidget* parent = nullptr);

    QString OccupiedRooms;   // quoted, escaped codes joined by commas
    bool isbabycaught = false;
    QString roomcode;
    bool quit = false;

    ui::FlexGrid* grid() const { return fg1; }

protected:
    void showEvent(QShowEvent* event) override;
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void setRoomGridLayout();
    void loadRoomGrid();
    void choose();

    ui::FlexGrid* fg1;
    QPushButton* cmdExit;
};

} // namespace vqCOMMON
