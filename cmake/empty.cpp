// placeholder for a subsystem folder that has no unit yet
