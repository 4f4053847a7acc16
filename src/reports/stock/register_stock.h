#pragma once
// The stock report windows, registered by class name so the menus open them.
namespace reports {
void registerStockReports();
}
