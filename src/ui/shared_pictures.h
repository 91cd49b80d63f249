#pragma once

#include <QMutex>
#include <map>
#include <memory>

namespace tonikey::ui {

// Pictures (textures) shared by every node that draws the same one; a picture lives while a node
// holds it. Used on the render thread; the lock only matters with several windows rendering on
// several threads.
template <typename Key, typename Picture> class SharedPictures {
public:
    template <typename Make> std::shared_ptr<Picture> get(const Key &key, Make make) {
        QMutexLocker lock(&lock_);
        if (const auto found = pictures_.find(key); found != pictures_.end()) {
            if (auto live = found->second.lock())
                return live;
        }
        std::shared_ptr<Picture> picture = make();
        // Forget pictures no node uses any more.
        std::erase_if(pictures_, [](const auto &entry) { return entry.second.expired(); });
        pictures_[key] = picture;
        return picture;
    }

private:
    QMutex lock_;
    std::map<Key, std::weak_ptr<Picture>> pictures_;
};

} // namespace tonikey::ui
