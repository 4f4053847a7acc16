#pragma once
// The common checks of the gCommFunc callback library: uniqueness of codes
// and names, fixed-word fields, lookups that replace a typed code, and the
// table test. Each takes the callback argument list (callbacks.h) and is
// registered under its name by masters::registerCommFunc().
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace commfunc {

bool chkunique(const QVariantList& args);
bool chkuniqueName(const QVariantList& args);
bool chkshortcut(const QVariantList& args);
bool chkuniqueService(const QVariantList& args);
bool chkuniqueServiceName(const QVariantList& args);
bool chkuniqueSHORTName(const QVariantList& args);
bool chkuniquedeptName(const QVariantList& args);
bool chkYesNo(const QVariantList& args);
bool chkfontbold(const QVariantList& args);
bool chklabtype(const QVariantList& args);
bool chkcaptype(const QVariantList& args);
bool chGrpArea(const QVariantList& args);
bool chkAreaCode(const QVariantList& args);
bool chkCLIENTCATEGORY(const QVariantList& args);
bool chkGrpCLIENT(const QVariantList& args);
bool chkClientCode(const QVariantList& args);
bool chkSmanClientMaster(const QVariantList& args);
QVariant chkfd(const QVariantList& args);
QVariant chkfdempty(const QVariantList& args);
// True when "select count(1) from <table> where 1 = 2" runs; conn: the main connection when null.
bool chkTableexist(const QString& tablename, db::Connection* conn = nullptr);

// The single-quote refusal text and title of master forms.
QString singleQuoteMessage();
QString singleQuoteTitle();

} // namespace commfunc
