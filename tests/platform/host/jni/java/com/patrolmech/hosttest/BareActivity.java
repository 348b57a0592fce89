package com.patrolmech.hosttest;

// An activity whose class has no channel field and none of the host methods.
public class BareActivity {
}
