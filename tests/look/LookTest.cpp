// Materials shared and owned, template copies, quality levels, animator triggers and the
// per-scene lighting.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/look/Animation.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/PostProcessVolume.h"
#include "platform/look/QualitySettings.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/look/Texture.h"

using namespace sd;

TEST(Material, OwnInstanceLeavesSharedMaterialAlone) {
    Engine engine;
    auto& s = engine.emptyScene();
    auto paint = std::make_shared<Material>("Paint", Color::red());
    auto glass = std::make_shared<Material>("Glass");
    auto& a = s.create("A").addComponent<Renderer>();
    auto& b = s.create("B").addComponent<Renderer>();
    a.setSharedMaterials({paint, glass});
    b.setSharedMaterials({paint});

    // Asking for a private material clones the one in slot 0 and puts the clone in that slot, so
    // from here on a's slot 0 no longer points at paint.
    MaterialPtr own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, paint);
    EXPECT_EQ(own->name, "Paint (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    own->setColor("_Color", Color::black());
    EXPECT_EQ(paint->color(), Color::red()) << "the shared material is untouched";
    EXPECT_EQ(a.material(), own) << "the instance is made once";
    EXPECT_EQ(a.sharedMaterial(), own) << "after that the renderer holds its instance";
    EXPECT_EQ(a.sharedMaterials()[1], glass) << "other slots stay shared until asked for";

    // b never asked for its own instance, so sharedMaterial() hands out paint itself and a write
    // through it reaches whoever still shares it. The clone held by a was taken earlier and keeps
    // its black emission.
    b.sharedMaterial()->setColor("_EmissionColor", Color::green());
    EXPECT_EQ(paint->getColor("_EmissionColor"), Color::green());
    EXPECT_EQ(own->getColor("_EmissionColor"), Color::black());

    // Reading a colour the material lacks yields clear instead of failing, so hasProperty() is the
    // way to tell a missing property from one set to clear.
    EXPECT_FALSE(paint->hasProperty("_SkyTint"));
    EXPECT_EQ(paint->getColor("_SkyTint"), Color::clear());

    LogCapture log;
    // b has a single slot, so index 3 is out of range: the call gives null and logs the object's
    // name and slot count. Callers that index slots have to expect null.
    EXPECT_EQ(b.material(3), nullptr);
    EXPECT_TRUE(log.contains("B has 1 materials; material 3 does not exist"));
}

TEST(Material, TemplateCopyGetsItsOwnCloneOfOwnedInstances) {
    Engine engine;
    auto& s = engine.emptyScene();
    auto body = std::make_shared<Material>("Body", Color::white());
    auto trim = std::make_shared<Material>("Trim");
    auto& tmpl = s.createTemplate("Traffic");
    auto& r = tmpl.addComponent<Renderer>();
    r.shape = MeshShape::Car;
    r.setSharedMaterials({body, trim});
    // This leaves the template with both kinds of slot: an owned instance in slot 0 and the shared
    // trim in slot 1. Instantiating has to clone the first and pass on the second as it is.
    MaterialPtr tmplOwn = r.material(0);
    tmplOwn->setColor(Color::yellow());

    GameObject& copy = engine.instantiate(tmpl);
    auto* cr = copy.getComponent<Renderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->shape, MeshShape::Car);
    // Checked before material() is called on the copy, so the ownership and the separate clone
    // come from instantiate() and not from a later request for an instance.
    EXPECT_TRUE(cr->ownsMaterial(0));
    EXPECT_NE(cr->sharedMaterial(), tmplOwn) << "the copy's instance is its own";
    EXPECT_EQ(cr->sharedMaterial()->color(), Color::yellow());
    EXPECT_EQ(cr->sharedMaterials()[1], trim) << "shared slots stay shared";

    cr->material()->setColor(Color::black());  // a wreck paints its copy black
    EXPECT_EQ(tmplOwn->color(), Color::yellow());
    // A second copy, made after the first was painted black, still starts yellow because it is
    // cloned from the template's instance.
    EXPECT_EQ(engine.instantiate(tmpl).getComponent<Renderer>()->material()->color(),
              Color::yellow());
}

TEST(Quality, LevelsAreClampedWithAWarning) {
    Engine engine;
    auto& q = engine.service<QualitySettings>();
    struct Case {
        int asked, used;
        bool warns;
    };
    // Both ends of the range, 0 and 5, must pass silently; -1 is pulled up to 0 and 9 down to 5,
    // each with a warning. Keep the 9 case last: the check of current() after the loop relies on
    // level 5 being left in force.
    for (const Case& c : {Case{4, 4, false}, Case{0, 0, false}, Case{5, 5, false},
                          Case{-1, 0, true}, Case{9, 5, true}}) {
        SCOPED_TRACE(c.asked);
        LogCapture log;
        q.setQualityLevel(c.asked);
        EXPECT_EQ(q.qualityLevel(), c.used);
        EXPECT_EQ(log.contains("outside 0..5"), c.warns);
    }
    EXPECT_EQ(QualitySettings::levelName(0), "Very Low");
    EXPECT_EQ(QualitySettings::levelName(5), "Ultra");
    EXPECT_EQ(QualitySettings::levelName(6), "");
    EXPECT_EQ(q.current().name, "Ultra");
}

TEST(Quality, EachStepDownSpendsLessOnEveryCostAndStrictlyLessOnOne) {
    auto table = QualitySettings::table();
    // A prop distance of 0 draws props as far as the camera sees.
    auto reach = [](float d) { return d > 0 ? d : 1e9f; };
    // Adding to i avoids subtracting from an unsigned size, which would wrap round for an empty
    // table.
    for (size_t i = 0; i + 1 < table.size(); ++i) {
        const QualityLevel &lo = table[i], &hi = table[i + 1];
        SCOPED_TRACE(std::string(lo.name) + " below " + std::string(hi.name));
        // With shadows off, the stored distance costs nothing and counts as 0. A level with
        // shadows off and distance 50 therefore ranks below one with shadows on and distance 20.
        const float loShadow = lo.shadows ? lo.shadowDistance : 0, hiShadow = hi.shadows ? hi.shadowDistance : 0;
        EXPECT_LE(lo.resolutionScale, hi.resolutionScale);
        EXPECT_LE(loShadow, hiShadow);
        EXPECT_LE(lo.shadowResolution, hi.shadowResolution);
        EXPECT_LE(lo.antiAliasing, hi.antiAliasing);
        EXPECT_LE(reach(lo.propDistance), reach(hi.propDistance));
        // This comparison runs the other way from the rest: a larger detailPixels is the cheaper
        // setting.
        EXPECT_GE(lo.detailPixels, hi.detailPixels);
        // The checks above also accept equal values, so two identical neighbours would pass them;
        // this one demands a real difference.
        EXPECT_TRUE(lo.resolutionScale < hi.resolutionScale || loShadow < hiShadow ||
                    lo.shadowResolution < hi.shadowResolution ||
                    reach(lo.propDistance) < reach(hi.propDistance) || lo.detailPixels > hi.detailPixels)
            << "the lower level draws exactly what the higher one does";
    }
}

TEST(Animator, TriggersAreRecordedAndConsumedOnce) {
    Engine engine;
    auto& cam = engine.emptyScene().create("RCCCamera").addComponent<Animator>();
    cam.setEnabled(false);  // parameters are stored on a disabled animator too
    cam.setTrigger("zoomOut");
    // Calling the operation by name must reach the same setTrigger, which is why the count below
    // is 2.
    EXPECT_TRUE(engine.callOperation(cam, "setTrigger", std::string("zoomOut")));
    EXPECT_EQ(cam.triggerCount("zoomOut"), 2);
    EXPECT_EQ(cam.lastTrigger, "zoomOut");
    EXPECT_TRUE(cam.isTriggerSet("zoomOut"));
    EXPECT_TRUE(cam.consumeTrigger("zoomOut"));
    // Two sets leave one pending flag, not a queue, so the first consume uses up both.
    EXPECT_FALSE(cam.consumeTrigger("zoomOut"));
    cam.setTrigger("zoomOut");
    cam.resetTrigger("zoomOut");
    EXPECT_FALSE(cam.isTriggerSet("zoomOut"));
    // The count is a history of sets: two before the consume and one after it make 3, and neither
    // consuming nor resetting lowers it.
    EXPECT_EQ(cam.triggerCount("zoomOut"), 3);
    EXPECT_EQ(cam.triggerCount("zoomIn"), 0);
    cam.setFloat("speed", 2.5f);
    EXPECT_FLOAT_EQ(cam.getFloat("speed"), 2.5f);
    EXPECT_FALSE(cam.getBool("never set"));
}

TEST(RenderSettings, LightingBelongsToTheSceneThatSetIt) {
    Engine engine;
    const Color night{0.1f, 0.1f, 0.2f, 1};
    engine.registerScene("Night", [&](Scene& s) {
        // The settings service outlives the scene, so a load has to restore the defaults before
        // this builder runs; restoring them afterwards would wipe out the night colour.
        s.engine().service<RenderSettings>().setAmbientLight(night);
        s.create("Main Camera").tag = "MainCamera";
    });
    engine.registerScene("Plain", [](Scene&) {});
    auto& rs = engine.service<RenderSettings>();
    engine.loadScene("Night");
    EXPECT_EQ(rs.ambientLight(), night);
    rs.setReflectionIntensity(0);  // changed while the scene plays (drift mode)
    engine.loadScene("Night");
    EXPECT_EQ(rs.ambientLight(), night);
    EXPECT_FLOAT_EQ(rs.reflectionIntensity(), 1)
        << "a fresh build of the scene starts from its own values";
    // Plain's builder sets no lighting, so the default found after loading it shows that neither
    // this red nor Night's colour carried over.
    rs.setAmbientLight(Color::red());
    engine.loadScene("Plain");
    EXPECT_EQ(rs.ambientLight(), RenderSettings::kDefaultAmbient);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCamera) {
    Engine engine;
    auto& s = engine.emptyScene();
    auto& front = s.create("Front").addComponent<Camera>();
    auto& off = s.create("Off").addComponent<Camera>();
    auto& drive = s.create("Drive").addComponent<Camera>();
    // Front is created first but has no tag, and Off is tagged but disabled, which leaves Drive as
    // the main camera.
    off.gameObject().tag = drive.gameObject().tag = "MainCamera";
    off.setEnabled(false);
    front.depth = 2;
    EXPECT_EQ(Camera::main(engine), &drive);
    // The list ignores tags, skips the disabled camera and goes by rising depth: Drive at its
    // default depth comes before Front at 2, though Front was created earlier.
    EXPECT_EQ(Camera::allCameras(engine), (std::vector<Camera*>{&drive, &front}));
    // Deactivating the object counts like disabling its camera, and the untagged Front does not
    // step in as main.
    drive.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST(Texture, RejectsPixelDataOfTheWrongSize) {
    // Coordinates outside the 2x1 image still give a pixel; with one colour throughout, the result
    // does not depend on how they are mapped back inside.
    EXPECT_EQ(Texture::solid(2, 1, Color::red())->pixel(5, -3), Color::red());
    try {
        // 4 x 4 pixels at 4 bytes each need 64 bytes. The exception is caught by hand because its
        // message is checked too.
        Texture t(4, 4, std::vector<std::uint8_t>(10), "promo");
        FAIL() << "accepted 10 bytes for 4x4";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Texture 'promo': 4x4 needs 64 bytes of RGBA, got 10");
    }
    // A width of 0 needs 0 bytes, which the empty vector matches, so the dimensions must be
    // rejected in their own right.
    EXPECT_THROW(Texture(0, 4, {}), std::invalid_argument);
}

TEST(Effects, ParticlesAndAnimationsRunInGameTime) {
    Engine engine;
    auto& s = engine.emptyScene();
    auto& fx = s.create("CoinParticles");
    // The object is inactive before the particle system is added, so that play on awake waits for
    // the activation below.
    fx.setActive(false);
    auto& ps = fx.addComponent<ParticleSystem>();  // duration 1 + lifetime 1
    auto& anim = s.create("infinite_screen").addComponent<Animation>();
    anim.setEnabled(false);
    anim.clip = "show";
    anim.length = 0.5f;

    fx.setActive(true);
    EXPECT_TRUE(ps.isPlaying()) << "play on awake when activated";
    engine.runSeconds(1.5);
    ps.play();
    EXPECT_EQ(ps.playCount(), 1) << "play while playing does not restart";
    engine.time().timeScale = 0;
    engine.runSeconds(5);
    EXPECT_TRUE(ps.isPlaying()) << "paused game time holds the effect";
    engine.time().timeScale = 1;
    // Game time played is 1.5 + 0 while paused + 0.6 = 2.1 seconds, just past the 2 second run.
    // Had the second play() restarted the effect, it would be 0.6 seconds in and still playing.
    engine.runSeconds(0.6);
    EXPECT_FALSE(ps.isPlaying());
    ps.play();
    EXPECT_EQ(ps.playCount(), 2);
    fx.setActive(false);
    EXPECT_FALSE(ps.isPlaying());

    anim.setEnabled(true);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_EQ(anim.playingClip(), "show");
    engine.runSeconds(0.6);
    EXPECT_FALSE(anim.isPlaying());
    // Started again so that disabling interrupts a clip that still has its full half second to
    // run.
    anim.play();
    anim.setEnabled(false);
    EXPECT_FALSE(anim.isPlaying());
}

TEST(PostProcess, ChromaticAberrationOnlyWhenTheProfileHasIt) {
    Engine engine;
    auto& vol = engine.emptyScene().create("PostProcess").addComponent<PostProcessVolume>();
    EXPECT_EQ(vol.profile.tryGetChromaticAberration(), nullptr);
    EXPECT_EQ(PostProcessVolume::chromaticAberrationAmount(engine), 0);
    vol.profile.addChromaticAberration().intensity = 1;
    vol.weight = 0.5f;
    // The static call takes the engine and finds the volume itself: intensity 1 x weight 0.5 =
    // 0.5. The member call further down asks one volume directly.
    EXPECT_FLOAT_EQ(PostProcessVolume::chromaticAberrationAmount(engine), 0.5f);
    vol.profile.chromaticAberration.intensity = 7;  // clamped when drawn
    vol.weight = 1;
    EXPECT_FLOAT_EQ(vol.chromaticAberrationAmount(), 1);
    vol.setEnabled(false);
    EXPECT_EQ(PostProcessVolume::chromaticAberrationAmount(engine), 0);
}
