/*
 * Holds a single factory for report windows: a later registration replaces the earlier one, and
 * with none set the caller receives a null pointer.
 */
#include "reports/PagePrinter.h"

namespace reports {

namespace {
std::function<std::unique_ptr<PagePrinter>()>& windowFactory()
{
    static std::function<std::unique_ptr<PagePrinter>()> f;
    return f;
}
}  // namespace

void registerReportWindow(std::function<std::unique_ptr<PagePrinter>()> factory)
{
    windowFactory() = std::move(factory);
}

std::unique_ptr<PagePrinter> createReportWindow()
{
    return windowFactory() ? windowFactory()() : nullptr;
}

}  // namespace reports
