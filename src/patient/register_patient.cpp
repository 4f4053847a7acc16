/*
 * Publishes the patient forms and routines under text names, so that other code can reach them
 * without including their headers. Form names map to factories that build a new widget for the
 * parent passed in. Callback names map to adapters that unpack a QVariantList by position, call
 * the typed routine and pack its answer into a QVariant. The same call installs the rate chain, so
 * it has to run before a form, a callback or a service rate is asked for.
 */
#include "patient/register_patient.h"

#include "patient/rates/servicerate.h"
#include "patient/search/admitted.h"
#include "patient/dialogs/FrmGetNarration.h"
#include "patient/dialogs/frmGetTextRemarks.h"
#include "patient/rooms/chooseroom.h"
#include "patient/rooms/freeroom.h"
#include "patient/search/consultant.h"
#include "patient/search/department.h"
#include "patient/rooms/frmRoomStatus.h"
#include "patient/rooms/frmroomselection.h"
#include "patient/search/frmnamecheck.h"
#include "patient/search/frmopdcardsearchform.h"
#include "patient/search/frmreceiptSearch.h"
#include "patient/search/frmsearchregnopatient.h"
#include "patient/search/frmPatientBillDetails.h"
#include "patient/search/frmSrchOPDPatient.h"
#include "patient/search/frmSrchPatient.h"
#include "patient/services/VQServiceSelection.h"
#include "patient/services/frmAddServiceDepartmentwise.h"
#include "platform/ui/Registry.h"

#include <QVariantMap>

namespace vqCOMMON {

void registerPatient()
{
    // The text is the key callers ask for, so renaming a class must not change it unless the
    // callers change too. Nothing is built here; the lambda runs when the form is requested, and a
    // non-null parent passed on to the QWidget base owns the result.
    ui::formRegistry().add(QStringLiteral("VQServiceSelection"),
                           [](QWidget* parent) -> QWidget* { return new VQServiceSelection(parent); });
    ui::formRegistry().add(QStringLiteral("frmroomselection"),
                           [](QWidget* parent) -> QWidget* { return new frmroomselection(parent); });
    ui::formRegistry().add(QStringLiteral("frmRoomStatus"),
                           [](QWidget* parent) -> QWidget* { return new frmRoomStatus(parent); });
    ui::formRegistry().add(QStringLiteral("frmopdcardsearchform"),
                           [](QWidget* parent) -> QWidget* { return new frmopdcardsearchform(parent); });
    ui::formRegistry().add(QStringLiteral("frmsearchregnopatient"),
                           [](QWidget* parent) -> QWidget* { return new frmsearchregnopatient(parent); });
    ui::formRegistry().add(QStringLiteral("frmreceiptSearch"),
                           [](QWidget* parent) -> QWidget* { return new frmreceiptSearch(parent); });
    ui::formRegistry().add(QStringLiteral("frmAddServiceDepartmentwise"),
                           [](QWidget* parent) -> QWidget* { return new frmAddServiceDepartmentwise(parent); });
    ui::formRegistry().add(QStringLiteral("frmnamecheck"),
                           [](QWidget* parent) -> QWidget* { return new frmnamecheck(parent); });
    ui::formRegistry().add(QStringLiteral("FrmGetNarration"),
                           [](QWidget* parent) -> QWidget* { return new FrmGetNarration(parent); });
    ui::formRegistry().add(QStringLiteral("FrmServiceNarration"),
                           [](QWidget* parent) -> QWidget* { return new FrmServiceNarration(parent); });
    ui::formRegistry().add(QStringLiteral("frmGetTextRemarks"),
                           [](QWidget* parent) -> QWidget* { return new frmGetTextRemarks(parent); });
    ui::formRegistry().add(QStringLiteral("frmSrchPatient"),
                           [](QWidget* parent) -> QWidget* { return new frmSrchPatient(parent); });
    ui::formRegistry().add(QStringLiteral("frmSrchOPDPatient"),
                           [](QWidget* parent) -> QWidget* { return new frmSrchOPDPatient(parent); });
    ui::formRegistry().add(QStringLiteral("frmPatientBillDetails"),
                           [](QWidget* parent) -> QWidget* { return new frmPatientBillDetails(parent); });
    // Fills the hooks that getServiceRate runs. Without this call they stay empty, and special
    // rates such as those of the panel stage are passed over without an error.
    installRateChain();
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.searchAdmittedPatient"), [](const QVariantList& args) {
        // value(0) gives an empty text when the caller passes no argument, so a short list does
        // not fail here. The search works on this local copy, and a change it makes to the text
        // does not reach the caller.
        QString typed = args.value(0).toString();
        const std::optional<clsVQPatient> p = searchAdmittedPatient(typed);
        // A null QVariant tells the caller that no patient was chosen, as distinct from a map with
        // blank fields.
        if (!p)
            return QVariant();
        // The keys are a contract with callers: unlike the registered names, QVariantMap keys are
        // case-sensitive, so "LastRoom" and "lastroom" differ. Only these eight fields cross over;
        // another field of clsVQPatient has to be added here before callers can see it.
        QVariantMap m;
        m.insert(QStringLiteral("patno"), p->patno);
        m.insert(QStringLiteral("patname"), p->patname);
        m.insert(QStringLiteral("pcode"), p->pcode);
        m.insert(QStringLiteral("panel"), p->panel);
        m.insert(QStringLiteral("LastRoom"), p->LastRoom);
        m.insert(QStringLiteral("RType"), p->RType);
        m.insert(QStringLiteral("Consultant"), p->Consultant);
        m.insert(QStringLiteral("admdatetime"), p->admdatetime);
        // Wrapped explicitly because a lambda with no declared return type needs the same type
        // from each return, here QVariant.
        return QVariant(m);
    });
    // The room look-up's dialog: (isbabycaught, occupied rooms) -> the room code, or null.
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.chooseRoom"), [](const QVariantList& args) {
        // A missing first argument reads as false and a missing second as an empty text.
        const std::optional<QString> room = chooseRoom(args.value(0).toBool(), args.value(1).toString());
        return room ? QVariant(*room) : QVariant();
    });
    // The department chooser: (typed code) -> the department chosen, or empty.
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.chooseDepartment"), [](const QVariantList& args) {
        QString typed = args.value(0).toString();
        // Needed for the call only; what it holds afterwards is dropped, and the caller gets just
        // the department.
        DepartmentChoice how;
        return QVariant(chooseDepartment(typed, how));
    });
    // The room search: (typed room, patient number, date) -> a map of the
    // room and its critical category, or null when no room was chosen.
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.searchRoom"), [](const QVariantList& args) {
        QString typed = args.value(0).toString();
        RoomSearch how;
        how.patientNo = args.value(1).toString();
        // An absent or unreadable date becomes an invalid QDateTime, which is passed on as it is.
        how.onDate = args.value(2).toDateTime();
        const QString room = searchRoom(typed, how);
        // The trimmed text serves the test alone; a room that is found goes back with its spaces
        // intact.
        if (room.trimmed().isEmpty())
            return QVariant();
        // criticalCode is read from the same object that went into the search, so this must come
        // after the call.
        return QVariant(QVariantMap{{QStringLiteral("room"), room}, {QStringLiteral("criticalCode"), how.criticalCode}});
    });
    // The consultant search: (typed code) -> a map of code and name, or null.
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.searchConsultant"), [](const QVariantList& args) {
        QString typed = args.value(0).toString();
        const std::optional<VQServiceDetails> c = searchConsultant(typed);
        if (!c)
            return QVariant();
        // Mind the capital in "Name": a look-up under "name" would find nothing.
        return QVariant(QVariantMap{{QStringLiteral("code"), c->code}, {QStringLiteral("Name"), c->Name}});
    });
    ui::callbackRegistry().add(QStringLiteral("vqCOMMON.getPatientClass"), [](const QVariantList& args) {
        // The argument is the patient number, and the answer is plain text rather than a map.
        return QVariant(getPatientClass(args.value(0).toString()));
    });
}

} // namespace vqCOMMON
