#pragma once
// The on-screen viewer of a report document: one page at a time, with
// first/previous/next/last, zoom and print.
#include "platform/reportdoc/ReportDocument.h"

#include <QWidget>

class QKeyEvent;
class QLabel;
class QScrollArea;
class QPushButton;

namespace reportdoc {

// Keys: Page Down / Page Up scroll the page and go on to the next or
// previous page at its foot or head, Ctrl+Home / Ctrl+End the first and
// last page, Esc closes the window the viewer stands in.
class ReportViewer : public QWidget {
public:
    explicit ReportViewer(const ReportDocument& doc, QWidget* parent = nullptr);
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; }   // 0-based
    void showPage(int index);
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    const std::vector<Page>& pages() const { return m_pages; }
    QImage pageImage(int index) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void printDocument();
    void pageKey(bool down);

    ReportDocument m_doc;
    std::vector<Page> m_pages;
    int m_page = 0;
    int m_zoom = 100;
    QLabel* m_image = nullptr;
    QLabel* m_status = nullptr;
    QScrollArea* m_scroll = nullptr;
};

}  // namespace reportdoc
