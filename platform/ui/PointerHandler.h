#pragma once
// Implemented by components that react to a finger or the mouse on their element (a held
// boost button, a pressed look). The UISystem finds the first object, from the element hit
// upwards, that has a Selectable or a PointerHandler, and calls every active and enabled
// handler on it: down when the pointer goes down, up on that same object when it is lifted
// (wherever it is then), click when it is lifted over the object it went down on.
//
//     class BoostButton : public sd::Behaviour, public sd::PointerHandler { ... };
namespace sd {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onPointerClick() {}
};

}  // namespace sd
