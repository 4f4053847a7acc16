#pragma once
// The rate of one service for one patient at one moment: the frame of the
// rule chain (set-up, service row, consultant visit rates, panel resolution)
// and the hooks through which the later steps of the chain take part.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vqCOMMON {

// What a host form that asks for a rate shows the later steps (its room,
// package and service grids). The forms that ask today pass none.
class IpdRateHost {
public:
    // One data row of the host's room or package grid, as its cells read.
    struct GridRow {
        QString code;
        QString start;
        QString end;
        QString patientClass;   // room rows only
    };
    // One data row of a host's service grid: the service and its amount.
    struct ServiceLine {
        QString code;
        QString amount;
    };
    virtual ~IpdRateHost() = default;
    virtual QList<GridRow> roomRows() const { return {}; }
    virtual QList<GridRow> packageRows() const { return {}; }
    virtual QList<ServiceLine> serviceLines() const { return {}; }
};
class SaleRateHost {
public:
    virtual ~SaleRateHost() = default;
    virtual QList<IpdRateHost::ServiceLine> serviceLines() const { return {}; }
};

// One package service of the bill being entered, with its free quantity.
struct clsdpt {
    QString code;       // the package
    QString Name;       // the service
    double QTY = 0;     // free quantity
    double val = 0;     // free uses counted so far
    short ISFORALLDATES = 0;
};

// The question and the facts handed back. Inputs the chain reads, outputs it
// may set; an output no step sets keeps the caller's value.
struct ServiceRateArgs {
    QString serviceCode;
    QString patientNo;               // Bills.patno; blank: no patient
    QDateTime rateDate;              // invalid or before 2 Jan 1900: now (the server's clock)
    IpdRateHost* ipdHostForm = nullptr;
    SaleRateHost* saleHostForm = nullptr;
    QString panelCode;               // blank: the panel of the patient's bill
    bool isOpd = false;              // in/out
    QString opdTypeCode;
    QString roomTypeCode;            // given: an indoor patient
    QString visitType;               // NIGHT, EMERGENCY, REVISIT, HALF, FREE or ordinary
    QString packageCode;             // in/out
    double discountPercent = 0;      // out: panel discount handed back
    bool billOutsidePackage = false;
    bool excludedFromPackage = false;  // out
    bool panelRateApplied = false;     // out
    QString rateTrail;               // in/out: every rule that shaped the rate
    bool isEmergency = false;
    bool forcedInPackage = false;
    double taxPercent = 0;           // out
    double packageRate = 0;          // out
    double servicePercent = 0;       // out
    QString criticalCode;
    double serviceTaxPercent = 0;    // out
    QDateTime slabStart;
    QDateTime slabEnd;
    QString areaCode;
    qint16 slabRateKind = 0;         // in/out
    QString employeeGrade;           // blank: read from Bills_Additional
    QString consultantInCharge;      // non-blank overrides the bill's
    QStringList billedServiceCodes;
    bool billedServiceCodesGiven = false;  // false: no bill list at all (name rows of packages then never apply)
    bool treatAsIpd = false;
    QList<clsdpt>* packageServiceList = nullptr;
};

// The working state of one computation, shared by the steps of the chain.
struct RateWork {
    QString serviceCode;       // the code priced (use-rate-for may replace it)
    double rate = 0;           // the working rate
    int visitState = 0;        // 1 night, 2 emergency, 3 revisit, 4 half, 0 ordinary
    QDateTime rateDate;
    QString employeeGrade;
    QString opdClass;          // the OPD type's patient class, or the type itself
    QString consultantInCharge;
    QString billType;          // typ of the bill, trimmed, in capitals
    QString billKind;          // vqbilltype
    QString parentPatientNo;
    QString billPanel;         // panel of the bill
    QDateTime admission;
    QString packageCodeIn;     // packageCode as the caller passed it
    // The service's row.
    bool hasService = false;
    QString serviceName;
    int serviceType = 0;       // 3 consultant, 4 room service
    QString department;        // GRP
    QString percentBaseDepartment;   // pdcode
    double percent = 0;        // perc
    QString effectiveRateList; // the applicable list of the period
    // Consultant services.
    QString specialityType;    // consmast.dtype
    QString speciality;        // consmast.spl
    bool emergencyVisit = false;
    // Panels.
    QString workingPanel;      // after the apply-rate-for rules
    QString passedPanel;       // as given or read from the bill
    int panelTaxFree = 0;
    int followsHospital = 0;   // isfollowhospital of the working panel
    QStringList passedPanelLists;   // the passed panel's alternate rate lists, as read
    // Filled by the later steps.
    QStringList alternateLists;
    double emergencyPercent = 0;
    double timePercent = 0;
    QString roomCode;
    QString roomClass;
    bool timeWiseForPanels = false;   // "syrcpntwise"
    bool timeAdjusted = false;        // the rate as it stands has had the time-of-day adjustment
    bool timeLooked = false;          // timePercent and timeFixed hold the band of the rate's hour
    double timeFixed = 0;
    bool panelRateDiscount = false;   // "sypnlrtdipe"
    QString rateClass;
    QString patientClass;
};

// A later step of the chain: it may change the working state and the
// outputs, and ends the computation by giving the result.
using RateStep = std::function<std::optional<double>(ServiceRateArgs&, RateWork&)>;

// The later steps, set at start-up by the code that provides them. A step
// left empty finds no special rate; an empty last step ends the chain with
// the working rate.
struct RateSteps {
    RateStep adjustments;            // slab, area, emergency, panel percentage, time
    RateStep roomAndPackage;         // the patient's room and package on the date
    RateStep packageInclusion;       // ends with 0 for a service inside the package
    RateStep rateClassAndInclusions; // rate class; patient-class inclusions
    RateStep panelStage;             // the panel's own rate
    RateStep generalClassRates;      // class rates of the general chain
    RateStep lastStages;             // department and percentage rules, OPD class rates; always ends
};
RateSteps& rateSteps();
// Fills rateSteps() with the steps of the chain this program provides.
void installRateChain();

// The unrounded rate of the service; sets the outputs of args. Reads only.
double getServiceRate(ServiceRateArgs& args);
// The rate kept to two decimals, and to a whole amount (half to even) when
// "syrndoff" is yes and "sydisrndoff" is not.
double getRoundedServiceRate(ServiceRateArgs& args);

// Visit state of a visit type (trimmed, any case): 1 night, 2 emergency,
// 3 revisit, 4 half, 0 otherwise.
int visitStateOf(const QString& visitType);

} // namespace vqCOMMON
