#pragma once
// Registers the cash sale and return forms by the names the menu opens.
namespace cashsale {
void registerCashSale();
}
