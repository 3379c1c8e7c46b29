#include <algorithm>
#include <cmath>

#include "kits/common/ground.h"
#include "kits/first_person/input_fields.h"
#include "platform/fps_kit.h"

namespace fps_kit {

namespace {

// How far below the feet the ground may drop within one frame and still be followed: walking
// down a slope keeps the player on it, stepping off a ledge makes them fall.
constexpr float kGroundSnap = 0.5f;
// Metres per second at which the eye moves between standing and crouching height.
constexpr float kEyeSpeed = 4.0f;

float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

void FPSRigidBodyWalker::OnFirstFrame() {
    yaw_ = WrapDegrees(object().worldRotation().ToEuler().y);
    pitch_ = 0;
    eyeHeight_ = standingEyeHeight;
    engine::Vector3 feet = object().worldPosition();
    const float ground = kits::GroundHeight(runtime(), feet.x, feet.z);
    // A player authored below the ground (or on a terrain built after the spawn point) stands on
    // it; one authored above it falls.
    if (feet.y <= ground) {
        feet.y = ground;
        object().SetWorldPosition(feet);
    }
    grounded_ = feet.y <= ground;
    if (engine::Object* camera = viewCamera.Get()) {
        camera->transform().localPosition.y = eyeHeight_;
        camera->transform().localRotation = engine::Quaternion::Identity();
    }
}

void FPSRigidBodyWalker::OnLateFrame() {
    const float dt = static_cast<float>(runtime().time().frameDelta());
    if (dt <= 0) return;

    // A dead player's fields keep their last values; they must not keep walking.
    static const InputFields kStill;
    const InputFields* found = kits::FindInputFields(object());
    const InputFields& input = found && !kits::IsRestarting(object()) ? *found : kStill;

    // Turning and looking.
    yaw_ = WrapDegrees(yaw_ + input.lookX * lookSensitivity);
    pitch_ = std::clamp(pitch_ + input.lookY * lookSensitivity, -pitchLimit, pitchLimit);
    object().SetWorldRotation(engine::Quaternion::FromEuler(0, yaw_, 0));

    // Walking in the plane of the ground, no faster diagonally than straight on.
    const bool crouching = input.crouchHold;
    const bool sprinting = (input.sprintHold || sprintActive) && input.moveY > 0 && !crouching;
    const float speed = crouching ? crouchSpeed : sprinting ? sprintSpeed : walkSpeed;
    float moveX = input.moveX, moveY = input.moveY;
    const float amount = std::sqrt(moveX * moveX + moveY * moveY);
    if (amount > 1) {
        moveX /= amount;
        moveY /= amount;
    }
    const engine::Vector3 forward = kits::Flat(object().forward());
    const engine::Vector3 right = kits::Flat(object().right());
    engine::Vector3 feet = object().worldPosition();
    feet += (forward * moveY + right * moveX) * (speed * dt);

    // Jumping and falling.
    const float ground = kits::GroundHeight(runtime(), feet.x, feet.z);
    if (grounded_ && input.jumpPress && !crouching) {
        grounded_ = false;
        verticalSpeed_ = jumpSpeed;
    }
    if (grounded_ && feet.y - ground > kGroundSnap) grounded_ = false;
    if (grounded_) {
        feet.y = ground;
        verticalSpeed_ = 0;
    } else {
        verticalSpeed_ -= gravity * dt;
        feet.y += verticalSpeed_ * dt;
        if (feet.y <= ground) {
            feet.y = ground;
            verticalSpeed_ = 0;
            grounded_ = true;
        }
    }
    object().SetWorldPosition(feet);

    // The view: eye height and pitch. Positive rotation about x tilts forward down, so looking up
    // is a negative one.
    eyeHeight_ =
        MoveTowards(eyeHeight_, crouching ? crouchingEyeHeight : standingEyeHeight, kEyeSpeed * dt);
    if (engine::Object* camera = viewCamera.Get()) {
        camera->transform().localPosition.y = eyeHeight_;
        camera->transform().localRotation = engine::Quaternion::FromEuler(-pitch_, 0, 0);
    }
}

}  // namespace fps_kit
