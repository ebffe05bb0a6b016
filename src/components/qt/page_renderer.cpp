/*
 * A single worker thread takes requests from a mutex-guarded queue, draws each one from the source
 * current at that moment outside the lock, and emits the image with that source's generation.
 */
#include "components/qt/page_renderer.h"

#include <algorithm>

namespace kv {

PageRenderer::PageRenderer(QObject* parent) : QObject(parent) {
  thread_ = std::thread([this] { Run(); });
}

PageRenderer::~PageRenderer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

int PageRenderer::SetSource(std::shared_ptr<PageSource> source) {
  std::lock_guard<std::mutex> lock(mutex_);
  source_ = std::move(source);
  queue_.clear();
  // Queued requests belonged to the old source; results still arriving from it carry an older
  // generation.
  return ++generation_;
}

void PageRenderer::Want(const std::vector<RenderRequest>& wanted) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    // The page being drawn is not queued again, since its result arrives all the same.
    for (const RenderRequest& request : wanted)
      if (request != drawing_) queue_.push_back(request);
  }
  wake_.notify_all();
}

void PageRenderer::Run() {
  for (;;) {
    RenderRequest request;
    std::shared_ptr<PageSource> source;
    int generation = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      request = queue_.front();
      queue_.pop_front();
      source = source_;
      generation = generation_;
      // Recorded so that Want can skip this request while it is being drawn.
      drawing_ = request;
    }
    QImage image;
    if (source && request.page >= 0 && request.page < source->pageCount() && !request.size.isEmpty())
      image = source->Render(request.page, request.size);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      drawing_.reset();
    }
    emit Rendered(generation, request.page, request.size, image);
  }
}

}  // namespace kv
