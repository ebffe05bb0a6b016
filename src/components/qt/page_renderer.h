#pragma once
// Draws pages on a thread of its own, so that the window never waits for a
// library. The view says which pages it wants now, most wanted first; a
// wish that is no longer among them is dropped before it is drawn, so fast
// scrolling through thousands of pages only draws where the view stops.
#include <QImage>
#include <QObject>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "components/qt/page_source.h"

namespace kv {

struct RenderRequest {
  int page = 0;
  QSize size;  // device pixels
  friend bool operator==(const RenderRequest&, const RenderRequest&) = default;
};

class PageRenderer : public QObject {
  Q_OBJECT
 public:
  explicit PageRenderer(QObject* parent = nullptr);
  ~PageRenderer() override;

  // Draws from `source` from now on (nothing when null); returns the
  // generation that the pages drawn from it carry.
  int SetSource(std::shared_ptr<PageSource> source);
  // Replaces the wishes: these pages, in this order.
  void Want(const std::vector<RenderRequest>& wanted);

 signals:
  // On the thread of the renderer's owner. A null image: the page could not be drawn.
  void Rendered(int generation, int page, QSize size, QImage image);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<RenderRequest> queue_;
  std::shared_ptr<PageSource> source_;
  std::optional<RenderRequest> drawing_;
  int generation_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kv
