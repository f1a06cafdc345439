// The compiled form of the test headers (see add_project_test) is built with this target.
