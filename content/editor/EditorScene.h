#pragma once
// The scene "TrackEditor": the track editor's screen over the build area (TrackEditor).
namespace sd {
class Scene;
}

namespace content {
void buildTrackEditor(sd::Scene& s);
}  // namespace content
