#pragma once
// The multi-select service dialog of a patient's bill: the clerk marks any
// number of services (Enter or a click toggles a row) from the lists by
// department, laboratory, medicine, consultant, all services, surgery type,
// four favourite departments and the patient's recent services. F5 or Ok
// ends with the codes marked in RETCOLL; Cancel, or Esc answered Yes,
// empties it. With MultiSel false the first mark or unmark ends the dialog.
#include "common/codelookup.h"
#include "patient/services/servicequeries.h"
#include "platform/ui/VqForm.h"

#include <QColor>
#include <QList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui { class FlexGrid; }

namespace vqCOMMON {

class VQServiceSelection : public ui::VqForm {
    Q_OBJECT
public:
    explicit VQServiceSelection(QWidget* parent = nullptr);
    ~VQServiceSelection() override;

    // Set by the caller before the dialog loads.
    bool isMajorminor = false;
    QStringList coll_ForPAnelDEpartmenttoShow;
    bool forcetoSelectfromSelectedDept = false;
    common::CodeList* RETCOLL = nullptr;
    QString deflens;
    int gridcols = 0;
    QString deptliststring;
    bool shownotinuseservicealso = false;
    QString currord;
    QString corder;
    QString TAGNAME;
    QString patno;
    QString Patpanelcode;
    QString patientclass;
    QStringList coll_AlreadySelectedItemsinCaseofMultiple;
    QString deptcode;
    QString surgdeptlist;
    int issurgery = 0;
    QString opdipddepttype;
    bool MultiSel = false;

    void formuse();
    void filldept();
    void showdatanew(const QString& qry);
    void getrecusedserv(const QString& qry);
    void setfgslserv();
    void ShowSelectedService();
    void loadfstaccdep();
    void preFillCollectionwithSelected();
    void selectIteminGrid(const QString& codetoSearch);
    void addrustosel(const QString& code, const QString& name);
    // Toggles the current row (code blank) or removes code from the choice.
    void chkkey(const QString& code = {});
    void setfg2();
    void fillfg2();
    void fillsrgrytype();

    ui::FlexGrid* grid() const { return MSHFlexGrid1; }
    ui::FlexGrid* chosenGrid() const { return fgselserv; }
    QString selectedNames() const { return m_txtlist; }
    // The text typed for the search.
    QString searchText() const;
    bool isLoaded() const { return m_loaded; }

    void done(int r) override;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ensureLoaded();
    void load();
    void chooseDepartment();
    void listAll();
    void listLab();
    void listMedicine();
    void listConsultant();
    void listFavourite(int i);
    void goType();
    void highlight(QPushButton* current);
    void showList(const QString& where);
    void markRow(int row, bool on);
    QString codeAt(int row) const;
    int markCol() const;
    void buildIndex();
    bool typeSearch(QChar c);
    void shortList();
    void openFastAccess();
    void lookupPosition(int i);
    void saveFastAccess();
    void cancelFastAccess();
    void cancelChoice();
    void sortBy(bool byName);
    void selectAll(bool on);
    void removeByDoubleClick();
    void focusGrid();

    bool m_loaded = false;
    ServiceListQueries m_q;
    QString m_servquery;
    QString m_orderclause = QStringLiteral(" order by name ASC");
    QString m_typeCondition;
    bool m_sortbyname = true;
    QString m_txtlist;
    QString m_prkey;
    const QColor m_markcolor = QColor(0, 0, 255);

    ui::FlexGrid* MSHFlexGrid1;
    ui::FlexGrid* fgindex;
    ui::FlexGrid* fgselserv;
    ui::FlexGrid* fg2;
    QGroupBox* Frame3;
    QComboBox* cmbdept;
    QComboBox* cmbtype;
    QLabel* lbltype;
    QPushButton* cmdGO;
    QPushButton* cmdalllist;
    QPushButton* cmdlablist;
    QPushButton* cmdmedlist;
    QPushButton* cmdconstlist;
    QList<QPushButton*> cmdfs;
    QList<QPushButton*> lblrus;
    QPushButton* lblmci;
    QLabel* Label3;
    QPushButton* lblLoggedinUsers;
    QGroupBox* frmfadpt;
    QList<QLineEdit*> txtdp;
    QList<QLabel*> lbldp;
    QPushButton* Command5;
    QPushButton* Command6;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* cmdcnl;
    QPushButton* Command2;
    QPushButton* Command3;
    QRadioButton* optsc;
    QRadioButton* optsn;
};

} // namespace vqCOMMON
