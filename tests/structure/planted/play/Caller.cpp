// A call by name planted for the check's own test; never built.
void callByName(sd::Engine& engine, sd::Component& c) { engine.callOperation(c, "complete"); }
