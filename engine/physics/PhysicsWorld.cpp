/*
 * Runs the 3D step and keeps the per-collider arrays it works on. Step moves the bodies first,
 * takes shapes from the moved transforms, pushes dynamic bodies out of solid colliders, then finds
 * trigger pairs in the arrays as the pushing left them, so each phase relies on the one before.
 * Index i means the same collider in _colliders.Items(), _shapes, _bounds, _bodyOf and the arrays
 * beside them, until the registry renumbers. Query-only colliders have a second registry, arrays
 * and grid, filled when a query needs them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetCellSize(float cellSize) {
    _grid.SetCellSize(cellSize);
    _queryGrid.SetCellSize(cellSize);
    // Neither grid is rebuilt here; the mark makes the next query sync both before it reads them.
    MarkShapesChanged();
}

void PhysicsWorld::AddCollider(Collider& collider) { RegistryOf(collider).Add(collider); }

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Out of the registry first: a query made from an exit callback no longer sees it.
    RegistryOf(collider).Remove(collider);
    _contacts.Remove(collider);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    RegistryOf(collider).Remove(collider);
    _contacts.Remove(collider, false);
}

void PhysicsWorld::SetQueryOnly(Collider& collider, bool queryOnly) {
    const bool registered = collider._slot.registered;
    if (registered) RegistryOf(collider).Remove(collider);
    // RegistryOf reads this flag, so the removal comes before the change and the adding after it;
    // otherwise the wrong registry would be searched.
    collider._queryOnly = queryOnly;
    if (!registered) return;
    // The exits may disable the collider (or disable and enable it again, which registers it).
    _contacts.Remove(collider);
    if (collider.IsAlive() && collider.IsActiveAndEnabled() && !collider._slot.registered) AddCollider(collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    _bodies.Add(body);
    ++_bodyEpoch;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    _bodies.Remove(body);
    // Makes the next SyncTransforms look up every collider's body again, since _bodyOf may still
    // point to the one removed here.
    ++_bodyEpoch;
}

void PhysicsWorld::Step(float deltaTime) {
    _bodies.Sync();
    Integrate(deltaTime);
    SyncTransforms();
    Depenetrate();
    FindContacts();
    _queryInSync = false;
    // Last: the callbacks may change anything, and nothing of this step runs after them.
    _contacts.Update();
}

void PhysicsWorld::SyncTransforms() {
    const bool renumbered = _colliders.Sync();
    const std::vector<Collider*>& items = _colliders.Items();
    const size_t count = items.size();
    _shapes.resize(count);
    _bounds.resize(count);
    _isTrigger.resize(count);
    // What a collider is and which body it has change only when colliders come and go or a body
    // is enabled or disabled somewhere.
    if (renumbered || _bodiesSeen != _bodyEpoch) {
        _bodyOf.resize(count);
        _orders.resize(count);
        _ids.resize(count);
        _bodyObjects.resize(count);
        for (size_t i = 0; i < count; ++i) {
            Collider& collider = *items[i];
            Rigidbody* body = collider.AttachedRigidbody();
            _bodyOf[i] = body;
            _orders[i] = collider._slot.order;
            _ids[i] = collider.Id();
            GameObject* bodyObject = body ? &body->GetGameObject() : nullptr;
            // Null for a collider without a body and for one on the body's own object, so
            // MakeContact fills in a body side only when it is a second object.
            _bodyObjects[i] = bodyObject != &collider.GetGameObject() ? bodyObject : nullptr;
        }
        _bodiesSeen = _bodyEpoch;
    }
    for (size_t i = 0; i < count; ++i) {
        Collider& collider = *items[i];
        _shapes[i] = collider.WorldShape();
        _bounds[i] = Geometry::BoundsOf(_shapes[i]);
        _isTrigger[i] = collider._isTrigger;
    }
    _grid.Build(_bounds);
    _shapesChanged = false;
    _queryInSync = false;
}

void PhysicsWorld::SyncQueryOnly() {
    _queryColliders.Sync();
    const std::vector<Collider*>& items = _queryColliders.Items();
    _queryShapes.resize(items.size());
    _queryBounds.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        _queryShapes[i] = items[i]->WorldShape();
        _queryBounds[i] = Geometry::BoundsOf(_queryShapes[i]);
    }
    _queryGrid.Build(_queryBounds);
    _queryInSync = true;
}

void PhysicsWorld::SyncForQuery() {
    // Comes first because SyncTransforms clears _queryInSync, so a full sync also refreshes the
    // query-only colliders below.
    if (_autoSync || _shapesChanged || _colliders.NeedsSync()) SyncTransforms();
    if (!_queryInSync || _queryColliders.NeedsSync()) SyncQueryOnly();
}

void PhysicsWorld::Integrate(float deltaTime) {
    for (Rigidbody* body : _bodies.Items()) {
        if (!body) continue;
        const Vector3 acceleration = body->_pendingAcceleration + (body->_useGravity ? _gravity : Vector3(0));
        // Cleared before the kinematic check, so acceleration queued on a kinematic body is
        // dropped, not saved up until it turns dynamic.
        body->_pendingAcceleration = Vector3(0);
        if (body->_isKinematic) continue;
        body->_velocity += acceleration * deltaTime;
        if (body->_velocity == Vector3(0)) continue;
        Transform& t = body->GetTransform();
        // Uses the velocity already updated above: from rest under -9.81 with a 0.1 s step,
        // velocity becomes -0.981 and the body drops 0.0981 in that same step.
        t.SetPosition(t.Position() + body->_velocity * deltaTime);
    }
}

void PhysicsWorld::Depenetrate() {
    const std::vector<Collider*>& items = _colliders.Items();
    _pushable.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (!_isTrigger[i] && _bodyOf[i] && !_bodyOf[i]->_isKinematic) _pushable.push_back(i);
    if (_pushable.empty()) return;

    bool anyMoved = false;
    // A push out of one collider can lead into another, so the round repeats until one moves
    // nothing or the passes run out.
    for (int pass = 0; pass < DEPENETRATION_PASSES; ++pass) {
        bool moved = false;
        for (size_t i : _pushable) {
            Rigidbody& body = *_bodyOf[i];
            // Another collider of the same body may have moved it already.
            _shapes[i] = items[i]->WorldShape();
            _candidates.clear();
            _grid.Query(Geometry::BoundsOf(_shapes[i]), [&](int j) { _candidates.push_back(j); });
            for (int candidate : _candidates) {
                const size_t j = size_t(candidate);
                if (j == i || _isTrigger[j] || _bodyOf[j] == &body) continue;
                Vector3 push;
                if (!Geometry::Penetration(_shapes[i], _shapes[j], push)) continue;
                Transform& t = body.GetTransform();
                // This body takes the whole push, even when the other collider's body is dynamic
                // too. The shape moves along with it, so the remaining candidates are tested from
                // the new place.
                t.SetPosition(t.Position() + push);
                Geometry::Translate(_shapes[i], push);
                const Vector3 normal = Math::Normalized(push);
                const float into = glm::dot(body._velocity, normal);
                // Removes only the speed against the push and keeps the sliding part: velocity (3,
                // -2, 0) with normal (0, 1, 0) gives into = -2 and leaves (3, 0, 0).
                if (into < 0.0f) body._velocity -= normal * into;
                moved = true;
            }
        }
        anyMoved = anyMoved || moved;
        if (!moved) break;
    }
    if (!anyMoved) return;
    // Taken again for all of them, because a push through one collider also moves the body's other
    // colliders, whose stored shapes may be older.
    for (size_t i : _pushable) {
        _shapes[i] = items[i]->WorldShape();
        _bounds[i] = Geometry::BoundsOf(_shapes[i]);
    }
    _grid.Build(_bounds);
}

PhysicsWorld::Contacts::Contact PhysicsWorld::MakeContact(size_t lower, size_t higher) const {
    const std::vector<Collider*>& items = _colliders.Items();
    Contacts::Contact contact;
    contact.key = Contacts::KeyOf(_orders[lower], _orders[higher]);
    contact.a = items[lower];
    contact.b = items[higher];
    contact.aId = _ids[lower];
    contact.bId = _ids[higher];
    contact.aBody = _bodyObjects[lower];
    contact.bBody = _bodyObjects[higher];
    // Read only for new contacts: a body object outlives its colliders' contacts or ends them.
    if (contact.aBody) contact.aBodyId = contact.aBody->Id();
    if (contact.bBody) contact.bBodyId = contact.bBody->Id();
    return contact;
}

void PhysicsWorld::FindContacts() {
    _contacts.ClearFound();
    // Pairs with a trigger on at least one side, from the items sharing a cell.
    _grid.ForEachPair([&](int i) { return _isTrigger[size_t(i)] != 0; }, [&](int lower, int higher) {
        const size_t i = size_t(lower), j = size_t(higher);
        const Rigidbody* bodyI = _bodyOf[i];
        const Rigidbody* bodyJ = _bodyOf[j];
        // At least one side needs a body, kinematic or not, and the two must differ: a bodiless
        // trigger meets a body's collider, but two bodiless colliders or two of one body never
        // make a contact.
        if ((!bodyI && !bodyJ) || bodyI == bodyJ) return;
        if (!Geometry::Overlap(_shapes[i], _shapes[j])) return;
        _contacts.AddFound(MakeContact(i, j));
    });
}

}  // namespace Engine
