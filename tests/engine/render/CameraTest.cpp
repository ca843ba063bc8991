/*
 * Checks the mapping between world points, screen pixels and rays, and which camera counts as the
 * main one. The first test sends points out and back for a table of cameras, which shows that the
 * methods agree with each other; the second compares them with results worked out by hand. The
 * last one follows Camera::main as cameras are added, switched off and destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/RenderFixture.h"

namespace fb {
namespace {

class CameraTest : public test::RenderTest {};

struct CameraCase {
    const char* name;
    bool ortho;
    Vector3 position;
    Vector3 euler;
    // The part of the screen the camera draws to, as fractions from 0 to 1.
    Rect rect;
};

const CameraCase kCameras[] = {
    {"perspective at origin", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    {"perspective looking down", false, {1, 8, -6}, {50, 20, 0}, {0, 0, 1, 1}},
    {"perspective in a viewport", false, {0, 2, -3}, {10, -30, 5}, {0.25f, 0.5f, 0.5f, 0.5f}},
    {"orthographic at origin", true, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    {"orthographic tilted", true, {-2, 5, 1}, {70, 135, 0}, {0, 0, 1, 1}},
};

// World points as viewport position + depth, so every case sees them.
const Vector3 kViewportPoints[] = {{0.5f, 0.5f, 5}, {0.1f, 0.9f, 2}, {0.95f, 0.05f, 30}, {0.3f, 0.6f, 0.5f}};

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    for (const CameraCase& c : kCameras) {
        Camera& cam = MakeCamera(c.name);
        cam.orthographic = c.ortho;
        cam.fieldOfView = 50;
        cam.orthographicSize = 4;
        cam.rect = c.rect;
        cam.transform().SetPosition(c.position);
        cam.transform().SetEulerAngles(c.euler);
        for (Vector3 vp : kViewportPoints) {
            SCOPED_TRACE(c.name);
            Vector3 world = cam.ViewportToWorldPoint(vp);
            Vector3 screen = cam.WorldToScreenPoint(world);
            // Depth is distance along the view axis.
            EXPECT_NEAR(screen.z, vp.z, 1e-3f);
            Rect pr = cam.pixelRect();
            // The viewport position counts within the camera's own pixel rectangle: if that starts
            // at x 25 and is 50 wide, 0.1 lands on pixel 30.
            EXPECT_NEAR(screen.x, pr.x + vp.x * pr.width, 1e-2f);
            EXPECT_NEAR(screen.y, pr.y + vp.y * pr.height, 1e-2f);
            Vector3 back = cam.ScreenToWorldPoint(screen);
            EXPECT_LT((back - world).magnitude(), 1e-3f);

            // The ray through the pixel starts on the near plane and passes through the point.
            Ray ray = cam.ScreenPointToRay(screen);
            EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-3f);
            Vector3 toPoint = world - ray.origin;
            // Works as a distance along the ray only if the direction has unit length, which the
            // check with GetPoint relies on.
            float along = Vector3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_LT((ray.GetPoint(along) - world).magnitude(), 2e-3f);
        }
    }
}

TEST_F(CameraTest, KnownProjections) {
    // Screen 100 × 200: aspect 0.5.
    Camera& cam = MakeCamera();
    cam.fieldOfView = 90;  // tan(45°) = 1: at depth d the view is 2d high and d wide
    EXPECT_FLOAT_EQ(cam.aspect(), 0.5f);
    // At depth 3 the view reaches 3 up from its centre, so this point is on the top edge; y 200
    // there shows that screen y grows upwards.
    Vector3 top = cam.WorldToScreenPoint({0, 3, 3});
    EXPECT_NEAR(top.x, 50, 1e-3f);
    EXPECT_NEAR(top.y, 200, 1e-3f);
    // Half the width at depth 3 is 1.5, which puts the point on the right edge.
    Vector3 right = cam.WorldToScreenPoint({1.5f, 0, 3});
    EXPECT_NEAR(right.x, 100, 1e-3f);
    Ray centre = cam.ScreenPointToRay({50, 100, 0});
    EXPECT_EQ(centre.direction, Vector3::forward());

    cam.orthographic = true;
    cam.orthographicSize = 4;  // 8 high, 4 wide
    Vector3 corner = cam.WorldToScreenPoint({-2, -4, 10});
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    Ray r = cam.ScreenPointToRay({100, 200, 0});
    EXPECT_EQ(r.direction, Vector3::forward());
    // Orthographic rays are parallel, so the pixel moves the origin, here to the top right corner
    // of the view, and not the direction.
    EXPECT_EQ(r.origin, Vector3(2, 4, cam.nearClipPlane));

    // The projection matrix agrees with the screen mapping.
    cam.orthographic = false;
    // Off centre by different amounts and with opposite signs, so a swapped or flipped axis would
    // show.
    Vector3 w{0.7f, -0.4f, 6};
    Vector3 ndc = (cam.projectionMatrix() * cam.worldToCameraMatrix()).MultiplyPoint(w);
    Vector3 s = cam.WorldToScreenPoint(w);
    // Takes x from the range -1 to 1 into 0 to 1, then to the 100 pixels of the width.
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 100, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 200, s.y, 1e-2f);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("first", "Untagged");
    Step();
    // Without a tagged camera, an untagged one serves as main.
    EXPECT_EQ(Camera::main(), &first);
    Camera& tagged = MakeCamera("tagged", "MainCamera");
    Step();
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    // Switching off the component or its whole object takes effect at once, with no step in
    // between.
    EXPECT_EQ(Camera::main(), &first);
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    GameObject::Destroy(&first.gameObject());
    Step();
    // The tagged camera still exists, but its object is inactive, so none is left to choose.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace fb
