#pragma once
// ColliderRegistry<T>: the enabled colliders (or bodies) of a physics world, kept in creation
// order, which is the order contacts are delivered in. Adding and removing are cheap and safe at
// any moment, inside callbacks too: an added item waits in a pending list and a removed one leaves
// a hole, until Sync() merges and compacts (linear). Indices are stable between two syncs.
//
// T keeps a RegistrySlot named _slot and befriends ColliderRegistry<T>.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

// What a registry knows of an item, kept in the item.
struct RegistrySlot {
    uint32_t order = 0;      // creation order in its world, from 1; 0 before OnCreate
    int index = -1;          // in Items() after the last sync, -1 when pending or not registered
    bool pending = false;    // added since the last sync
    bool registered = false;
    int contacts = 0;        // trigger contacts in progress (TriggerContacts keeps it)
};

template <class T>
class ColliderRegistry {
public:
    void Add(T& item) {
        RegistrySlot& slot = item._slot;
        if (slot.registered) return;
        slot.registered = true;
        slot.pending = true;
        slot.index = -1;
        _pending.push_back(&item);
    }

    void Remove(T& item) {
        RegistrySlot& slot = item._slot;
        if (!slot.registered) return;
        slot.registered = false;
        if (slot.pending) {
            _pending.erase(std::find(_pending.begin(), _pending.end(), &item));
            slot.pending = false;
        } else if (slot.index >= 0) {
            _items[size_t(slot.index)] = nullptr;
            _holes = true;
        }
        slot.index = -1;
    }

    bool NeedsSync() const { return _holes || !_pending.empty(); }

    // Merges the pending items in and closes the holes; true when Items() changed.
    bool Sync() {
        if (!NeedsSync()) return false;
        std::sort(_pending.begin(), _pending.end(), [](const T* a, const T* b) { return a->_slot.order < b->_slot.order; });
        _merged.clear();
        size_t p = 0;
        for (T* item : _items) {
            if (!item) continue;
            while (p < _pending.size() && _pending[p]->_slot.order < item->_slot.order) _merged.push_back(_pending[p++]);
            _merged.push_back(item);
        }
        while (p < _pending.size()) _merged.push_back(_pending[p++]);
        _items.swap(_merged);
        for (size_t i = 0; i < _items.size(); ++i) {
            _items[i]->_slot.index = int(i);
            _items[i]->_slot.pending = false;
        }
        _pending.clear();
        _holes = false;
        return true;
    }

    // In creation order; may hold nullptr holes until the next Sync.
    const std::vector<T*>& Items() const { return _items; }
    // Registered items, pending ones included.
    int Count() const {
        int count = int(_pending.size());
        for (const T* item : _items) count += item ? 1 : 0;
        return count;
    }

private:
    std::vector<T*> _items, _pending, _merged;
    bool _holes = false;
};

}  // namespace Engine
